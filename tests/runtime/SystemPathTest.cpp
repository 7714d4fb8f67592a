#include "runtime/SystemPath.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <initializer_list>

#include "support/FilesByBytes.h"
#include "support/QtPrinters.h"

namespace lumbra {
namespace {

// Text from UTF-16 code units, lone surrogates included, which no literal can hold.
QString units(std::initializer_list<char16_t> codes) {
    QString text;
    for (const char16_t code : codes) text += QChar(code);
    return text;
}

struct Name {
    const char* what;
    QByteArray bytes;
    QString held;
};

// Each byte outside a well-formed UTF-8 character is held as U+DC00 plus the byte; the rest is UTF-8.
const Name kNames[] = {
    {"plain ASCII", "dibujo.bmp", "dibujo.bmp"},
    {"UTF-8 of two bytes", "a\xC3\xB1o", units({'a', 0x00F1, 'o'})},
    {"UTF-8 of three bytes", "\xE2\x82\xAC", units({0x20AC})},
    {"UTF-8 of four bytes", "\xF0\x9F\x98\x80", units({0xD83D, 0xDE00})},
    {"a newline", "dos\nl\xC3\xADneas", units({'d', 'o', 's', '\n', 'l', 0x00ED, 'n', 'e', 'a', 's'})},
    {"the byte 0xFF", "n\xFF.bmp", units({'n', 0xDCFF, '.', 'b', 'm', 'p'})},
    {"Latin-1", "dise\xF1o \xE9", units({'d', 'i', 's', 'e', 0xDCF1, 'o', ' ', 0xDCE9})},
    {"a continuation byte alone", "\x80", units({0xDC80})},
    {"an overlong NUL", "\xC0\x80", units({0xDCC0, 0xDC80})},
    {"an encoded surrogate", "\xED\xA0\x80", units({0xDCED, 0xDCA0, 0xDC80})},
    {"past U+10FFFF", "\xF4\x90\x80\x80", units({0xDCF4, 0xDC90, 0xDC80, 0xDC80})},
    {"a character cut short", "\xE2\x82x", units({0xDCE2, 0xDC82, 'x'})},
};

TEST(SystemPath, EachByteThatIsNotUtf8IsHeldAsALoneSurrogateAndComesBackTheSame) {
    for (const Name& name : kNames) {
        SCOPED_TRACE(name.what);
        EXPECT_EQ(pathFromSystem(name.bytes), name.held);
        EXPECT_EQ(pathToSystem(name.held), name.bytes);
    }
}

TEST(SystemPath, ASurrogatePairIsOneCharacterEvenWhenItsSecondHalfLooksLikeAByte) {
    // U+D800 U+DC80 is U+10080, whose UTF-8 is F0 90 82 80: not the byte 0x80 after a lone surrogate.
    EXPECT_EQ(pathToSystem(units({0xD800, 0xDC80})), QByteArray("\xF0\x90\x82\x80"));
}

TEST(SystemPath, AWindowShowsEachByteThatIsNotUtf8AsAReplacementCharacter) {
    EXPECT_EQ(displayedPath(units({'n', 0xDCFF, '.', 'b', 'm', 'p'})), QStringLiteral("n\uFFFD.bmp"));
    EXPECT_EQ(displayedPath(QStringLiteral("año nuevo")), QStringLiteral("año nuevo"));
}

// Qt's dialog hands back names as it lists them, with U+FFFD for the bytes that are not UTF-8.
TEST(SystemPath, ANameListedByQtFindsTheFileOfItsBytesWhenOnlyOneFits) {
    const PrivateFolder folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray root = folder.path();
    ASSERT_EQ(::mkdir((root + "/carpeta \xE9").constData(), 0755), 0);
    for (const char* name :
         {"/carpeta \xE9/dibujo\xFF.bmp", "/doble\xFE", "/doble\xFD", "/literal\xEF\xBF\xBD"})
        ASSERT_TRUE(writeBytes(root + name, "x"));
    const QString base = QString::fromUtf8(root);
    const QString folderE9 = base + QStringLiteral("/carpeta ") + QChar(0xDCE9);
    struct Case {
        const char* what;
        QString listed;
        QString found;
    };
    const Case cases[] = {
        {"a file in a folder, both named in Latin-1", base + "/carpeta \uFFFD/dibujo\uFFFD.bmp",
         folderE9 + "/dibujo" + QChar(0xDCFF) + ".bmp"},
        {"a new name in such a folder", base + "/carpeta \uFFFD/nuevo \uFFFD.bmp",
         folderE9 + "/nuevo \uFFFD.bmp"},
        {"two files listed alike", base + "/doble\uFFFD", base + "/doble\uFFFD"},
        {"a name that holds U+FFFD itself", base + "/literal\uFFFD", base + "/literal\uFFFD"},
        {"a name without U+FFFD", base + "/otro.bmp", base + "/otro.bmp"},
    };
    for (const Case& c : cases) EXPECT_EQ(pathFromQt(c.listed), c.found) << c.what;
}

}  // namespace
}  // namespace lumbra
