/*
 * Runs file commands that fail and one that saves, and checks that no override cursor is set while
 * a message shows or after the command returns. The dialog port hands the command its file name,
 * and the message port's whileShown hook notes the cursor under each message.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "support/MainWindowFixture.h"

namespace lumbra {
namespace {

// The busy cursor of the file commands goes however they end, and before any message they bring.
class BusyCursor : public MainWindowFixture {};

TEST_F(BusyCursor, IsGoneWhenAFileCommandEndsAndUnderItsMessage) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString text = folder.filePath(QStringLiteral("notas.bmp"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("no es una imagen\n") > 0);
    file.close();
    struct Case {
        const char* name;
        QString answer;
        void (Form1::*command)();
    };
    const Case cases[] = {
        {"open a text file", text, &Form1::MnuAbrir_Click},
        {"paste from a text file", text, &Form1::MnuPegardesde_Click},
        {"save where no file can be made", QStringLiteral("/proc/lumbra.bmp"), &Form1::MnuGuardaco_Click},
        {"save", folder.filePath(QStringLiteral("dibujo.bmp")), &Form1::MnuGuardaco_Click},
    };
    for (const Case& c : cases) {
        std::vector<bool> busyUnderMessages;
        desktop.messages.whileShown = [&] {
            busyUnderMessages.push_back(QGuiApplication::overrideCursor() != nullptr);
        };
        desktop.dialogs.answers.push_back(c.answer);
        (form.get()->*c.command)();
        // Compared with as many falses as there were messages, so a command that brings no message
        // passes too.
        EXPECT_EQ(busyUnderMessages, std::vector<bool>(busyUnderMessages.size(), false)) << c.name;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.name;
    }
    // Shows that the last case really saved and did not merely end quietly.
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("dibujo.bmp"))));
}

}  // namespace
}  // namespace lumbra
