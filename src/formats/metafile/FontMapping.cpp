/*
 * Settles two things about a metafile's font: which Liberation family draws it and which
 * characters its bytes stand for. The family comes from the face name, or failing that from the
 * pitch and family bits. The characters come from the Symbol table, or else from the code page of
 * the font's charset, with Windows-1252 for the rest. Code pages go through decodedBy to
 * decoderFor, which keeps each decoder in made_ and changes its state, so one TextDecoders serves
 * one thread at a time.
 */
#include "formats/metafile/FontMapping.h"

#include <QStringDecoder>
#include <array>
#include <map>
#include <string_view>

namespace lumbra::metafile {
namespace {

constexpr int kSymbolCharset = 2;

const QString kSerif = QStringLiteral("Liberation Serif");
const QString kSans = QStringLiteral("Liberation Sans");
const QString kMono = QStringLiteral("Liberation Mono");

// Pairs a face name with the address of one of the strings above, so many names share one family
// without copies of it.
struct FaceFamily {
    const char* face;  // lower case
    const QString* family;
};

// A name matches only as a whole: "arial" is found, but "arial narrow" is not and falls to the
// pitch and family bits. An entry with a capital would never match, since familyFor lowers the
// name first.
const FaceFamily kFaces[] = {
    {"times new roman", &kSerif}, {"times", &kSerif},         {"tms rmn", &kSerif},
    {"symbol", &kSerif},          {"mt extra", &kSerif},      {"euclid", &kSerif},
    {"euclid symbol", &kSerif},   {"georgia", &kSerif},       {"arial", &kSans},
    {"helvetica", &kSans},        {"helv", &kSans},           {"ms sans serif", &kSans},
    {"tahoma", &kSans},           {"verdana", &kSans},        {"courier new", &kMono},
    {"courier", &kMono},          {"lucida console", &kMono}, {"fixedsys", &kMono},
};

// The Symbol font's codes from 0x20 on, as the Unicode characters they show.
constexpr std::array<char16_t, 224> kSymbol = {
    // 0x20
    u' ',
    u'!',
    u'\u2200',
    u'#',
    u'\u2203',
    u'%',
    u'&',
    u'\u220B',
    u'(',
    u')',
    u'\u2217',
    u'+',
    u',',
    u'\u2212',
    u'.',
    u'/',
    // 0x30
    u'0',
    u'1',
    u'2',
    u'3',
    u'4',
    u'5',
    u'6',
    u'7',
    u'8',
    u'9',
    u':',
    u';',
    u'<',
    u'=',
    u'>',
    u'?',
    // 0x40
    u'\u2245',
    u'\u0391',
    u'\u0392',
    u'\u03A7',
    u'\u0394',
    u'\u0395',
    u'\u03A6',
    u'\u0393',
    u'\u0397',
    u'\u0399',
    u'\u03D1',
    u'\u039A',
    u'\u039B',
    u'\u039C',
    u'\u039D',
    u'\u039F',
    // 0x50
    u'\u03A0',
    u'\u0398',
    u'\u03A1',
    u'\u03A3',
    u'\u03A4',
    u'\u03A5',
    u'\u03C2',
    u'\u03A9',
    u'\u039E',
    u'\u03A8',
    u'\u0396',
    u'[',
    u'\u2234',
    u']',
    u'\u22A5',
    u'_',
    // 0x60
    u'\u203E',
    u'\u03B1',
    u'\u03B2',
    u'\u03C7',
    u'\u03B4',
    u'\u03B5',
    u'\u03C6',
    u'\u03B3',
    u'\u03B7',
    u'\u03B9',
    u'\u03D5',
    u'\u03BA',
    u'\u03BB',
    u'\u03BC',
    u'\u03BD',
    u'\u03BF',
    // 0x70
    u'\u03C0',
    u'\u03B8',
    u'\u03C1',
    u'\u03C3',
    u'\u03C4',
    u'\u03C5',
    u'\u03D6',
    u'\u03C9',
    u'\u03BE',
    u'\u03C8',
    u'\u03B6',
    u'{',
    u'|',
    u'}',
    u'\u223C',
    u' ',
    // 0x80 to 0x9F are not used by the font
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    u' ',
    // 0xA0
    u'\u20AC',
    u'\u03D2',
    u'\u2032',
    u'\u2264',
    u'\u2044',
    u'\u221E',
    u'\u0192',
    u'\u2663',
    u'\u2666',
    u'\u2665',
    u'\u2660',
    u'\u2194',
    u'\u2190',
    u'\u2191',
    u'\u2192',
    u'\u2193',
    // 0xB0
    u'\u00B0',
    u'\u00B1',
    u'\u2033',
    u'\u2265',
    u'\u00D7',
    u'\u221D',
    u'\u2202',
    u'\u2022',
    u'\u00F7',
    u'\u2260',
    u'\u2261',
    u'\u2248',
    u'\u2026',
    u'\u23D0',
    u'\u23AF',
    u'\u21B5',
    // 0xC0
    u'\u2135',
    u'\u2111',
    u'\u211C',
    u'\u2118',
    u'\u2297',
    u'\u2295',
    u'\u2205',
    u'\u2229',
    u'\u222A',
    u'\u2283',
    u'\u2287',
    u'\u2284',
    u'\u2282',
    u'\u2286',
    u'\u2208',
    u'\u2209',
    // 0xD0
    u'\u2220',
    u'\u2207',
    u'\u00AE',
    u'\u00A9',
    u'\u2122',
    u'\u220F',
    u'\u221A',
    u'\u22C5',
    u'\u00AC',
    u'\u2227',
    u'\u2228',
    u'\u21D4',
    u'\u21D0',
    u'\u21D1',
    u'\u21D2',
    u'\u21D3',
    // 0xE0
    u'\u25CA',
    u'\u2329',
    u'\u00AE',
    u'\u00A9',
    u'\u2122',
    u'\u2211',
    u'\u239B',
    u'\u239C',
    u'\u239D',
    u'\u23A1',
    u'\u23A2',
    u'\u23A3',
    u'\u23A7',
    u'\u23A8',
    u'\u23A9',
    u'\u23AA',
    // 0xF0
    u' ',
    u'\u232A',
    u'\u222B',
    u'\u2320',
    u'\u23AE',
    u'\u2321',
    u'\u239E',
    u'\u239F',
    u'\u23A0',
    u'\u23A4',
    u'\u23A5',
    u'\u23A6',
    u'\u23AB',
    u'\u23AC',
    u'\u23AD',
    u' ',
};

// Character sets and the code pages they stand for.
struct CharsetCodec {
    int charset;
    const char* codec;
};

// Charset 2 is absent because decode handles it before looking here, and charset 0 because it
// takes the Windows-1252 default.
constexpr CharsetCodec kCodecs[] = {
    {128, "Shift_JIS"},    {129, "EUC-KR"},       {134, "GB18030"},      {136, "Big5"},
    {161, "windows-1253"}, {162, "windows-1254"}, {163, "windows-1258"}, {177, "windows-1255"},
    {178, "windows-1256"}, {186, "windows-1257"}, {204, "windows-1251"}, {222, "windows-874"},
    {238, "windows-1250"},
};

}  // namespace

QString familyFor(const FontObject& font) {
    const QString face = font.face.trimmed().toLower();
    for (const FaceFamily& known : kFaces)
        if (face == QLatin1String(known.face)) return *known.family;
    // The high four bits hold the family, the low two the pitch, and the two bits between are
    // ignored. 0x12 gives family 1 and pitch 2, so serif; 0x11 has the same family but pitch 1, so
    // mono, because fixed pitch is tested first.
    const int family = font.pitchAndFamily >> 4, pitch = font.pitchAndFamily & 3;
    if (family == 3 || pitch == 1) return kMono;
    if (family == 1) return kSerif;
    return kSans;
}

QString TextDecoders::decode(std::span<const std::uint8_t> bytes, const FontObject& font) {
    // Comes before the code pages, or a Symbol font that names charset 204 would be read as
    // Cyrillic.
    if (font.charset == kSymbolCharset ||
        font.face.trimmed().compare(QLatin1String("symbol"), Qt::CaseInsensitive) == 0) {
        QString text;
        // The table starts at code 0x20, so 0x61 reads entry 0x41, the Greek alpha, and 0xFF reads
        // the last, 223. Lower bytes would index before the table and pass through as the control
        // characters they are.
        for (const std::uint8_t byte : bytes)
            text += byte >= 0x20 ? QChar(kSymbol[byte - 0x20]) : QChar(byte);
        return text;
    }
    for (const CharsetCodec& known : kCodecs)
        if (known.charset == font.charset) return decodedBy(bytes, known.codec);
    return decodedBy(bytes, "windows-1252");
}

// Each codec is looked up once, and its state reset before each record.
QStringDecoder& TextDecoders::decoderFor(const char* codec) {
    // The key is a view that compares by its text but doesn't own it, so codec must outlive made_;
    // the names passed here are string literals.
    auto found = made_.find(codec);
    if (found == made_.end()) {
        QStringDecoder decoder(codec);
        // A Qt built without ICU may not know the code page. The substitute is stored under the
        // name asked for, so the failed lookup isn't repeated.
        if (!decoder.isValid()) decoder = QStringDecoder("windows-1252");
        found = made_.emplace(codec, std::move(decoder)).first;
    }
    // A record can end on the first byte of a two-byte character; without the reset that byte
    // would join the next record's text. Map entries don't move, so the reference outlasts later
    // insertions.
    found->second.resetState();
    return found->second;
}

QString TextDecoders::decodedBy(std::span<const std::uint8_t> bytes, const char* codec) {
    QStringDecoder& decoder = decoderFor(codec);
    const QByteArrayView data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    // Reached when Windows-1252 couldn't be made either. Latin-1 still gives one character for
    // each byte.
    if (!decoder.isValid()) return QString::fromLatin1(data);
    return decoder.decode(data);
}

}  // namespace lumbra::metafile
