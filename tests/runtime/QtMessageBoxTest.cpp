#include <gtest/gtest.h>

#include <QMessageBox>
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

}  // namespace
}  // namespace lumbra
