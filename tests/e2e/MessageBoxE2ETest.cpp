#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <cstdlib>
#include <functional>

#include "WindowAtRestTest.h"

namespace lumbra::e2e {
namespace {

// No print server answers at this address, so that a print ends in the printer's message.
class WithoutPrinter {
protected:
    WithoutPrinter() { qputenv("CUPS_SERVER", "/nonexistent/lumbra-no-printer"); }
    ~WithoutPrinter() { qunsetenv("CUPS_SERVER"); }
};

// Each kind of message box of the real program, where it opens and what it shows in its title bar.
class MessageBoxes : protected WithoutPrinter, public WindowAtRestTest {
public:
    QString fileOfText() const {
        const QString path = folder.filePath(QStringLiteral("notas.txt"));
        QFile text(path);
        if (text.open(QIODevice::WriteOnly)) text.write("esto no es una imagen\n");
        return path;
    }
    // A link in the test's folder, so that the path typed into a dialog stays out of /proc, whose long
    // listing the dialog's completer would show while the rest of the path is typed.
    QString linkTo(const char* name, const char* target) const {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile::link(QString::fromLatin1(target), path);
        return path;
    }
    void press(const char* chord) const { input.key(QString::fromLatin1(chord)); }
};

struct BoxCase {
    const char* testName;
    const char* name;
    std::function<void(const MessageBoxes&)> bringUp;
    const char* caption;
    const char* answer;  // the key that closes it and changes nothing
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

const BoxCase kBoxes[] = {
    {"SalirQuestion", "the question of Salir", [](const MessageBoxes& t) { t.press("F4"); }, "Velumbra", "n"},
    {"PrinterError", "the printer's message", [](const MessageBoxes& t) { t.press("ctrl+p"); },
     "Error de impresión", "Return"},
    {"InvalidPictureOfAbrir", "the invalid-picture message of Abrir",
     [](const MessageBoxes& t) { t.chooseThrough("ctrl+a", "Abrir Imagen", t.fileOfText()); },
     "Imagen Inválida", "Return"},
    {"InvalidPictureOfPegarDesde", "the invalid-picture message of Pegar desde",
     [](const MessageBoxes& t) { t.chooseThrough("ctrl+t", "Pegar desde...", t.fileOfText()); },
     "Imagen Inválida", "Return"},
    // The kernel's view of the program's own memory is a file that no read gets anything from.
    {"UnreadableFile", "the message of a file that cannot be read",
     [](const MessageBoxes& t) {
         t.chooseThrough("ctrl+a", "Abrir Imagen", t.linkTo("memoria.bmp", "/proc/self/mem"));
     },
     "Abrir Imagen", "Return"},
    // No file can be made in /proc, not even by root.
    {"FailedSave", "the message of a save that fails",
     [](const MessageBoxes& t) {
         t.chooseThrough("ctrl+g", "Guardar Como...", t.linkTo("guardado.bmp", "/proc/lumbra-guardado.bmp"));
     },
     "Guardar Como...", "Return"},
};

class MessageBox : public MessageBoxes, public testing::WithParamInterface<BoxCase> {};

// A few pixels either way: what is left over of an odd difference in size, and a frame drawn a pixel apart.
constexpr int kSlack = 4;

TEST_P(MessageBox, OpensCentredOverTheMainWindowWithTheProgramsIcon) {
    const BoxCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.bringUp(*this));
    const auto box = windows.waitForCaption(QString::fromUtf8(c.caption));
    ASSERT_TRUE(box) << "no message";
    const auto main = windows.geometry(session.mainWindow());
    ASSERT_TRUE(main);
    const QPoint centre = main->outer().center();
    const auto seen = waitForPlace(
        *box, [&](QSize outer) { return centre - QPoint(outer.width() / 2, outer.height() / 2); }, kSlack);
    ASSERT_TRUE(seen) << "the box never showed";
    const QPoint off = seen->outer().center() - centre;
    EXPECT_LE(std::abs(off.x()), kSlack) << "the box's centre is " << off.x() << ", " << off.y() << " off";
    EXPECT_LE(std::abs(off.y()), kSlack) << "the box's centre is " << off.x() << ", " << off.y() << " off";
    // A box without a parent gets an icon of Qt's own, not the program's.
    const QString icon = windows.property(*box, QStringLiteral("_NET_WM_ICON"));
    EXPECT_NE(icon, QString()) << "the box has no icon";
    EXPECT_EQ(icon, windows.property(session.mainWindow(), QStringLiteral("_NET_WM_ICON")))
        << "the box's icon is not the program's";

    ASSERT_TRUE(waitFor([&] { return windows.activeWindow() == box; }));
    input.key(QString::fromLatin1(c.answer));
    EXPECT_TRUE(waitFor([&] { return windows.state(*box) == WindowState::Gone; })) << "the box stayed";
    EXPECT_TRUE(session.program().running());
}

INSTANTIATE_TEST_SUITE_P(Kinds, MessageBox, testing::ValuesIn(kBoxes),
                         [](const testing::TestParamInfo<BoxCase>& info) { return info.param.testName; });

}  // namespace
}  // namespace lumbra::e2e
