/*
 * Shows real message boxes through QtMessageBox and checks the code that show returns and the
 * window a box belongs to. Since show returns only with the answer, an OnModal has to exist
 * beforehand: its callback gets the open box, plays the user on it and notes what it sees in local
 * variables. The expectations on those variables come after show, and ran() tells whether the
 * callback got its box.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include "runtime/MessageBoxCodes.h"
#include "runtime/QtPorts.h"
#include "support/OnModal.h"

namespace lumbra {
namespace {

using namespace msgbox;

// The real Qt message box behind the message-box port: which key or click answers what.
struct BoxCase {
    const char* name;
    // Buttons, icon and default-button flags joined in one int, just as show takes them.
    int buttons;
    std::function<void(QMessageBox&)> user;
    int answer;
    bool stayedOpenThrough;  // Escape and the close box, tried before the user's answer
};

void pressEnter(QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }

TEST(QtMessageBox, AQuestionWithoutCancelIsAnsweredOnlyByItsButtons) {
    const BoxCase cases[] = {
        {"Yes/No: Enter takes the default Yes", kYesNo | kQuestion, pressEnter, kYes, true},
        {"Yes/No, second default: Enter takes No", kYesNo | kQuestion | kDefaultButton2, pressEnter, kNo,
         true},
        {"Yes/No: clicking No", kYesNo, [](QMessageBox& box) { box.button(QMessageBox::No)->click(); }, kNo,
         true},
        {"Abort/Retry/Ignore has no Cancel either", kAbortRetryIgnore, pressEnter, kAbort, true},
    };
    for (const BoxCase& c : cases) {
        QtMessageBox messages;
        bool stayedOpen = false;
        OnModal<QMessageBox> user([&](QMessageBox& box) {
            QTest::keyClick(&box, Qt::Key_Escape);
            box.close();
            // Pending events are run before the look at isVisible, so that a close still under way
            // would be seen. Escape and close() must both leave the box up; only then does the
            // case's own click or key answer it.
            QApplication::processEvents();
            stayedOpen = box.isVisible();
            c.user(box);
        });
        EXPECT_EQ(
            messages.show(QStringLiteral("¿Desea salir del Lumbra"), c.buttons, QStringLiteral("Velumbra")),
            c.answer)
            << c.name;
        EXPECT_TRUE(user.ran()) << c.name << ": no box came up";
        EXPECT_EQ(stayedOpen, c.stayedOpenThrough) << c.name;
    }
}

TEST(QtMessageBox, EscapeAnswersABoxWithCancelOrASingleButton) {
    // With Cancel among the buttons, Escape means Cancel. A lone OK leaves nothing else to choose,
    // so there Escape answers kOk.
    const std::pair<int, int> cases[] = {{kOkCancel, kCancel}, {kYesNoCancel, kCancel}, {kOkOnly, kOk}};
    for (const auto& [buttons, answer] : cases) {
        QtMessageBox messages;
        OnModal<QMessageBox> user([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
        EXPECT_EQ(messages.show(QStringLiteral("?"), buttons | kExclamation, QStringLiteral("Lumbra")),
                  answer)
            << "buttons " << buttons;
        EXPECT_TRUE(user.ran());
    }
}

QIcon programIcon() {
    QPixmap art(16, 16);
    art.fill(Qt::red);
    return QIcon(art);
}

// Right after a file dialog closes no window is active: the box still belongs to the main window.
TEST(QtMessageBox, OpensOverTheMainWindowWithItsIconWhenNoWindowIsActive) {
    QWidget mainWindow;
    mainWindow.setWindowIcon(programIcon());
    QtMessageBox messages;
    messages.ownedBy(mainWindow);
    // The main window is never shown, so nothing is active here. The box can only learn its parent
    // from ownedBy, which is what this test is about.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    const QWidget* over = nullptr;
    qint64 icon = 0;
    OnModal<QMessageBox> user([&](QMessageBox& box) {
        over = box.parentWidget();
        // Copies of one QIcon share their cacheKey, so equal keys mean that the box has the main
        // window's own icon and not just one that looks like it.
        icon = box.windowIcon().cacheKey();
    });
    messages.show(QStringLiteral("Imagen inválida"), kOkOnly | kExclamation,
                  QStringLiteral("Imagen Inválida"));
    ASSERT_TRUE(user.ran());
    EXPECT_EQ(over, &mainWindow);
    EXPECT_EQ(icon, mainWindow.windowIcon().cacheKey()) << "the box has another icon than the main window's";
}

TEST(QtMessageBox, AskedForWhileAModalWindowIsOpenItOpensOverThatWindow) {
    QWidget mainWindow;
    QtMessageBox messages;
    messages.ownedBy(mainWindow);
    QDialog open;
    const QWidget* over = nullptr;
    // The message box is asked for from inside the dialog's event loop, while open.exec() is still
    // running. The main window was named as owner too, so the last expectation shows that an open
    // modal window goes before it.
    OnModal<QDialog> whileOpen([&](QDialog&) {
        OnModal<QMessageBox> user([&](QMessageBox& box) { over = box.parentWidget(); });
        messages.show(QStringLiteral("?"), kOkOnly, QStringLiteral("Lumbra"));
    });
    open.exec();
    EXPECT_EQ(over, &open);
}

}  // namespace
}  // namespace lumbra
