#include "pictures/PictureSaver.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>

#include "formats/BmpWriter.h"
#include "formats/ImageBridge.h"
#include "runtime/IoFailure.h"
#include "runtime/SystemPath.h"
#include "support/ByteArrays.h"
#include "support/ErrorNumberOf.h"
#include "support/JpegQuality.h"
#include "support/PeakMemory.h"
#include "support/QtPrinters.h"
#include "support/SaveTargets.h"

namespace lumbra {
namespace {

// Random pixels, the top byte as random as the rest: the file must keep the colours and drop that byte.
Surface noise(int width, int height, quint32 seed) {
    Surface image(width, height);
    QRandomGenerator random(seed);
    random.fillRange(image.bits(), std::size_t(width) * std::size_t(height));
    return image;
}

QByteArray bmpOf(const Surface& image) { return byteArrayOf(encodeBmp(image)); }

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What a folder holds, entry by entry: a file's bytes, "folder", or where a link points.
struct Folder {
    QMap<QString, QByteArray> entries;
    friend bool operator==(const Folder&, const Folder&) = default;
};

Folder holding(const QString& name, const QByteArray& bytes) { return {{{name, bytes}}}; }

Folder contents(const QString& folder, const QString& nameFilter = "*") {
    Folder found;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(
             {nameFilter}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QByteArray& value = found.entries[entry.fileName()];
        if (entry.isSymLink()) {
            value = "link to " + entry.symLinkTarget().toUtf8();
        } else if (entry.isDir()) {
            value = "folder";
        } else {
            QFile file(entry.filePath());
            value = file.open(QIODevice::ReadOnly) ? file.readAll() : "unreadable";
        }
    }
    return found;
}

// Names, sizes and a digest: enough to see which entry differs without pages of bytes.
void PrintTo(const Folder& folder, std::ostream* out) {
    *out << '{';
    for (auto entry = folder.entries.begin(); entry != folder.entries.end(); ++entry)
        *out << ' ' << entry.key().toStdString() << " (" << entry.value().size() << " bytes, md5 "
             << QCryptographicHash::hash(entry.value(), QCryptographicHash::Md5).toHex().left(8).toStdString()
             << ')';
    *out << " }";
}

QDataStream& operator<<(QDataStream& out, const Folder& folder) { return out << folder.entries; }
QDataStream& operator>>(QDataStream& in, Folder& folder) { return in >> folder.entries; }

testing::AssertionResult sameColours(const QImage& read, const Surface& image) {
    if (read.size() != QSize(image.width(), image.height()))
        return testing::AssertionFailure() << "read " << read.width() << 'x' << read.height();
    const QImage rgb = read.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) != (image.pixel(x, y) & 0xFFFFFF))
                return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") reads " << std::hex
                                                   << line[x] << " for " << image.pixel(x, y);
    }
    return testing::AssertionSuccess();
}

// Both lossless formats read back as the colours saved, in rows of each length modulo the BMP's padding and
// in a picture of many PNG stripes.
TEST(SavePicture, QtsOwnReaderReadsBackTheColours) {
    const QSize sizes[] = {{1, 1}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {2500, 2300}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"dibujo.bmp", "dibujo.png"}) {
        for (const QSize size : sizes) {
            const Surface image =
                noise(size.width(), size.height(), quint32(size.width() * 31 + size.height()));
            const QString path = dir.filePath(name);
            saveSurface(path, image);
            EXPECT_TRUE(sameColours(QImage(path), image))
                << name << ' ' << size.width() << 'x' << size.height();
        }
    }
}

enum class Written { Bmp, Png, Jpeg };

// How each format's files begin.
QByteArray startOf(Written format) {
    switch (format) {
        case Written::Bmp:
            return "BM";
        case Written::Png:
            return QByteArray("\x89PNG\r\n\x1A\n", 8);
        case Written::Jpeg:
            return "\xFF\xD8\xFF";
    }
    return {};
}

// The extension of the name's last component decides, in any case; what the name holds before it, its
// folders and any other extension are BMP as they always were, byte for byte.
TEST(SavePicture, TheNamesExtensionChoosesTheFormatInAnyCase) {
    const Surface image = noise(9, 4, 1);
    const struct {
        const char* name;
        Written format;
    } cases[] = {
        {"dibujo.png", Written::Png},         {"dibujo.PNG", Written::Png},
        {"dibujo.Png", Written::Png},         {"dibujo.bmp.png", Written::Png},
        {"dibujo.jpg", Written::Jpeg},        {"dibujo.JPG", Written::Jpeg},
        {"dibujo.jpeg", Written::Jpeg},       {"dibujo.JPEG", Written::Jpeg},
        {"dibujo.jPeG", Written::Jpeg},       {"dibujo.jpe", Written::Bmp},
        {"dibujo.bmp", Written::Bmp},         {"Dibujo.BMP", Written::Bmp},
        {"dibujo.dib", Written::Bmp},         {"dibujo.rle", Written::Bmp},
        {"dibujo.gif", Written::Bmp},         {"dibujo", Written::Bmp},
        {"dibujo.png.bmp", Written::Bmp},     {"dibujo.pngx", Written::Bmp},
        {"dibujo.jpg.", Written::Bmp},        {"dibujopng", Written::Bmp},
        {"carpeta.png/dibujo", Written::Bmp}, {"carpeta.jpg/dibujo", Written::Bmp},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString name = QString::fromLatin1(c.name);
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        saveSurface(path, image);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith(startOf(c.format)))
            << c.name << " begins " << bytes.left(4).toHex().toStdString();
        switch (c.format) {
            case Written::Bmp:
                EXPECT_TRUE(bytes == bmpOf(image)) << c.name;
                break;
            case Written::Png:
                EXPECT_TRUE(sameColours(QImage::fromData(bytes, "PNG"), image)) << c.name;
                break;
            case Written::Jpeg:
                EXPECT_EQ(QImage::fromData(bytes, "JPEG").size(), QSize(9, 4)) << c.name;
                break;
        }
        EXPECT_EQ(contents(QFileInfo(path).path()).entries.keys(), QStringList{QFileInfo(path).fileName()})
            << c.name << ": something besides the file was left";
    }
}

// A colourful picture for the JPEG: red across, green down, blue along the diagonal, and a one-pixel line
// of each primary that halved colour resolution would smear.
Surface colourful(int width, int height) {
    Surface image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           std::uint32_t(x * 255 / (width - 1)) << 16 |
                               std::uint32_t(y * 255 / (height - 1)) << 8 |
                               std::uint32_t((x + y) * 255 / (width + height - 2)));
    for (int x = 0; x < width; ++x) {
        image.setPixel(x, height / 4, 0xFF0000);
        image.setPixel(x, height / 2, 0x00FF00);
        image.setPixel(x, 3 * height / 4, 0x0000FF);
    }
    return image;
}

// The segments of a JPEG file up to its scan: marker, and the bytes after its length.
QMap<int, QList<QByteArray>> segmentsOf(const QByteArray& jpeg) {
    QMap<int, QList<QByteArray>> segments;
    for (qsizetype at = 2; at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xFF;) {
        const int marker = quint8(jpeg[at + 1]);
        const qsizetype length = quint8(jpeg[at + 2]) << 8 | quint8(jpeg[at + 3]);
        segments[marker].append(jpeg.mid(at + 4, length - 2));
        if (marker == 0xDA) break;
        at += 2 + length;
    }
    return segments;
}

TEST(SavePicture, AJpegIsBaselineAtQuality95WithColourAtFullResolution) {
    const Surface image = colourful(40, 24);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    saveSurface(dir.filePath("foto.jpg"), image);
    QFile file(dir.filePath("foto.jpg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QMap<int, QList<QByteArray>> segments = segmentsOf(file.readAll());
    // The standard tables scaled by 10 / 100 (quality 95), rounded: luminance from 16 to 2 and at most
    // 121 to 12; chrominance from 17 to 2 and at most 99 to 10. Each table: its id, then 64 steps.
    QList<QByteArray> tables;
    for (const QByteArray& segment : segments.value(0xDB))
        for (qsizetype at = 0; at + 65 <= segment.size(); at += 65) tables.append(segment.mid(at, 65));
    ASSERT_EQ(tables.size(), 2);
    const auto steps = [](const QByteArray& table) {
        const QByteArray values = table.mid(1);
        return std::pair{int(quint8(values[0])),
                         int(quint8(*std::max_element(values.begin(), values.end())))};
    };
    EXPECT_EQ(tables[0][0], 0) << "the first table is the luminance's";
    EXPECT_EQ(steps(tables[0]), (std::pair{2, 12}));
    EXPECT_EQ(tables[1][0], 1);
    EXPECT_EQ(steps(tables[1]), (std::pair{2, 10}));
    // Baseline: 8 bits, 24 rows, 40 columns, three components, each sampled 1 x 1 (4:4:4).
    ASSERT_EQ(segments.value(0xC0).size(), 1);
    // Components: id, sampling (horizontal, vertical), table.
    EXPECT_EQ(segments.value(0xC0)[0].toHex().toStdString(),
              "08"
              "0018"
              "0028"
              "03"
              "011100"
              "021101"
              "031101");
}

TEST(SavePicture, AJpegReadsBackWithinWhatQuality95Allows) {
    const Surface image = colourful(300, 200);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    saveSurface(dir.filePath("foto.JPEG"), image);
    EXPECT_LE(worstMeanAbsoluteError(QImage(dir.filePath("foto.JPEG"), "JPEG"), imageView(image)),
              kMostMeanErrorAtQuality95);
}

volatile std::uint32_t readSink = 0;

// A large save holds a few megabytes beside the canvas, in each format: the bands of a BMP, the stripes in
// flight of a PNG, the rows of a JPEG. AddressSanitizer keeps freed blocks in quarantine for a while, so
// under it the bound is the one copy of the pixels that a save must never reach.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kMostOfThePixelsHeld = 1;
#else
constexpr double kMostOfThePixelsHeld = 0.25;
#endif

// Reads each pixel once, so that its page is mapped before a peak is measured.
void readEveryPixel(const Surface& image) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < std::size_t(image.width()) * std::size_t(image.height()); ++i)
        sum += image.bits()[i];
    readSink = sum;
}

TEST(SavePicture, ALargeSaveHoldsFarLessThanAnotherCopyOfThePixels) {
    const Surface image = colourful(4000, 3000);
    const double pixelBytes = 4000.0 * 3000 * 4;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"grande.bmp", "grande.png", "grande.jpg"}) {
        const PeakOutcome save =
            peakOf([&] { return errorNumberOf([&] { saveSurface(dir.filePath(name), image); }); },
                   [&] { readEveryPixel(image); });
        EXPECT_EQ(save.errorNumber, 0) << name;
        EXPECT_LT(double(save.riseBytes), kMostOfThePixelsHeld * pixelBytes)
            << name << " held " << double(save.riseBytes) / pixelBytes << " x the pixels more";
    }
}

TEST(SavePicture, ReplacesAnExistingFileWithTheNewPicture) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("dibujo.bmp");
    ASSERT_TRUE(writeFile(path, bmpOf(noise(300, 200, 2))));
    const Surface image = noise(7, 3, 3);
    saveSurface(path, image);
    EXPECT_EQ(contents(dir.path()), holding("dibujo.bmp", bmpOf(image)));
}

// Each kind of thing a name may name takes the picture, or refuses it with the system's reason, and stays
// the thing it was: a device stays a device, a FIFO a FIFO, a file keeps its owner, mode, ACL and links,
// and a name keeps its bytes.
class SaveTargetTest : public testing::TestWithParam<TargetInFormat> {};

TEST_P(SaveTargetTest, WritesIntoWhatTheNameNamesAndLeavesItWhatItWas) {
    const auto& [target, extension] = GetParam();
    // More than a pipe holds at once, so that the writes wait for the reader on the other side.
    const Surface picture = noise(300, 200, 6);
    QTemporaryDir plainFolder;
    ASSERT_TRUE(plainFolder.isValid());
    const QString plain = plainFolder.filePath(QStringLiteral("llano") + extension);
    saveSurface(plain, picture);
    const PrivateFolder folder;
    ASSERT_TRUE(folder.isValid());
    const MadeTarget made = target.make(folder, extension);
    if (!made.skipped.isEmpty())
        GTEST_SKIP() << "this target cannot be made here (" << made.skipped.toStdString() << ")";
    const RuntimeError failure = failureOf([&] { saveSurface(pathFromSystem(made.name), picture); });
    EXPECT_EQ(failure.number, target.number);
    if (target.cause != 0) {
        EXPECT_EQ(failure.reason, ioFailureReason(target.cause));
    }
    if (made.received) {
        EXPECT_TRUE(made.received() == bytesOfFile(QFile::encodeName(plain)))
            << "the target did not get what a new file of a plain name gets";
    }
    EXPECT_EQ(made.changed(), "");
}

INSTANTIATE_TEST_SUITE_P(Made, SaveTargetTest, targetsInEveryFormat(), nameOfTargetInFormat);

// The faults below are caused for real. A save that fails must leave the folder exactly as it was: the
// old file byte for byte, and no temporary file.

const QByteArray kOldPicture = bmpOf(noise(10, 10, 4));
// Larger than the small disk and the file-size limit below, which the old picture fits into.
const Surface kNewPicture = noise(300, 300, 5);
constexpr rlim_t kFileSizeLimit = 16 * 1024;
constexpr const char* kSmallDiskSize = "size=64k";

// Where a case saves, and the entries of which folder must stay as they were.
struct Place {
    QString path;
    QString watched;
    QString nameFilter = "*";
};

// Sets up the child process that saves; returns why it cannot, for a skip.
using Preparation = std::function<std::optional<QString>(const QString& dir)>;

struct SaveFault {
    const char* name;
    // None: the save runs in this process.
    Preparation prepare;
    std::function<Place(const QString& dir)> place;
    int number;
    int cause;
    // What the watched folder holds before the save, and must hold after it.
    QStringList entries;
};

void PrintTo(const SaveFault& fault, std::ostream* out) { *out << fault.name; }

QString systemRefusal(const char* call) { return QString("%1: %2").arg(call, std::strerror(errno)); }

// Root writes through permission bits, so as root the child becomes an ordinary user first; the folder
// is opened to that user so that it can set up its places itself.
std::optional<QString> asOrdinaryUser(const QString& dir) {
    if (geteuid() != 0) return std::nullopt;
    constexpr uid_t kNobody = 65534;
    if (chmod(QFile::encodeName(dir).constData(), 0777) != 0) return systemRefusal("chmod");
    if (setgroups(0, nullptr) != 0) return systemRefusal("setgroups");
    if (setresgid(kNobody, kNobody, kNobody) != 0) return systemRefusal("setresgid");
    if (setresuid(kNobody, kNobody, kNobody) != 0) return systemRefusal("setresuid");
    return std::nullopt;
}

// Writes past the limit fail with EFBIG instead of killing the process.
std::optional<QString> withFileSizeLimit(const QString&) {
    if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR) return systemRefusal("signal");
    const rlimit limit{kFileSizeLimit, kFileSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return systemRefusal("setrlimit");
    return std::nullopt;
}

// A small tmpfs at dir/disco, seen only by this child: a disk that really fills up.
std::optional<QString> withSmallDisk(const QString& dir) {
    if (unshare(CLONE_NEWNS) != 0) return systemRefusal("unshare(CLONE_NEWNS)");
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return systemRefusal("mount --make-rprivate /");
    const QByteArray disk = QFile::encodeName(dir + "/disco");
    if (mkdir(disk.constData(), 0755) != 0) return systemRefusal("mkdir");
    if (mount("lumbra-test", disk.constData(), "tmpfs", 0, kSmallDiskSize) != 0)
        return systemRefusal("mount tmpfs");
    return std::nullopt;
}

Place oldPictureIn(const QString& folder) {
    QDir().mkpath(folder);
    writeFile(folder + "/dibujo.bmp", kOldPicture);
    return {folder + "/dibujo.bmp", folder};
}

// The places where the cases save.
Place oldPicture(const QString& dir) { return oldPictureIn(dir); }
Place oldPictureOnSmallDisk(const QString& dir) { return oldPictureIn(dir + "/disco"); }
Place oldPictureInReadOnlyFolder(const QString& dir) {
    const Place place = oldPictureIn(dir + "/solo-lectura");
    chmod(QFile::encodeName(place.watched).constData(), 0555);
    return place;
}
Place readOnlyOldPicture(const QString& dir) {
    const Place place = oldPictureIn(dir);
    chmod(QFile::encodeName(place.path).constData(), 0444);
    return place;
}
Place folderOfThatName(const QString& dir) {
    QDir(dir).mkpath("dibujo.bmp");
    writeFile(dir + "/dibujo.bmp/dentro.bmp", kOldPicture);
    return {dir + "/dibujo.bmp", dir};
}
Place inMissingFolder(const QString& dir) { return {dir + "/falta/dibujo.bmp", dir}; }
Place linkIntoMissingFolder(const QString& dir) {
    QFile::link(dir + "/falta/dibujo.bmp", dir + "/dibujo.bmp");
    return {dir + "/dibujo.bmp", dir};
}
// Even root cannot make a file in these.
Place inProcFileSystem(const QString&) { return {"/proc/lumbra-dibujo.bmp", "/proc", "lumbra-*"}; }
Place inSysFileSystem(const QString&) { return {"/sys/lumbra-dibujo.bmp", "/sys", "lumbra-*"}; }

// clang-format off
const SaveFault kFaults[] = {
    {"ProcFileSystem",        nullptr,           inProcFileSystem,           kPathFileAccessError, EACCES, {}},
    {"SysFileSystem",         nullptr,           inSysFileSystem,            kPathFileAccessError, EACCES, {}},
    {"ReadOnlyFolder",        asOrdinaryUser,    oldPictureInReadOnlyFolder, kPathFileAccessError, EACCES, {"dibujo.bmp"}},
    {"ReadOnlyFile",          asOrdinaryUser,    readOnlyOldPicture,         kPathFileAccessError, EACCES, {"dibujo.bmp"}},
    {"FolderAsName",          nullptr,           folderOfThatName,           kPathFileAccessError, EISDIR, {"dibujo.bmp"}},
    {"FileSizeLimit",         withFileSizeLimit, oldPicture,                 kPathFileAccessError, EFBIG,  {"dibujo.bmp"}},
    {"FullDisk",              withSmallDisk,     oldPictureOnSmallDisk,      kPathFileAccessError, ENOSPC, {"dibujo.bmp"}},
    {"MissingFolder",         nullptr,           inMissingFolder,            kFileNotFound,        ENOENT, {}},
    {"LinkIntoMissingFolder", nullptr,           linkIntoMissingFolder,      kFileNotFound,        ENOENT, {"dibujo.bmp"}},
};
// clang-format on

struct SaveOutcome {
    QString skipped;  // why the case could not be set up; empty when the save ran
    int number = 0;
    QString reason;
    Folder before;
    Folder after;
};

QDataStream& operator<<(QDataStream& out, const SaveOutcome& o) {
    return out << o.skipped << o.number << o.reason << o.before << o.after;
}
QDataStream& operator>>(QDataStream& in, SaveOutcome& o) {
    return in >> o.skipped >> o.number >> o.reason >> o.before >> o.after;
}

SaveOutcome attemptSave(const SaveFault& fault, const QString& dir) {
    const Place place = fault.place(dir);
    SaveOutcome outcome;
    outcome.before = contents(place.watched, place.nameFilter);
    const RuntimeError failure = failureOf([&] { saveSurface(place.path, kNewPicture); });
    outcome.number = failure.number;
    outcome.reason = QString::fromStdString(failure.reason);
    outcome.after = contents(place.watched, place.nameFilter);
    return outcome;
}

// The child prepares itself, saves and sends back what happened; it leaves through _exit so that
// nothing of the test program's own shutdown runs twice.
std::optional<SaveOutcome> attemptSaveInChild(const SaveFault& fault, const QString& dir) {
    int channel[2];
    if (pipe(channel) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        close(channel[0]);
        SaveOutcome outcome;
        if (const std::optional<QString> refusal = fault.prepare(dir))
            outcome.skipped = *refusal;
        else
            outcome = attemptSave(fault, dir);
        QByteArray message;
        QDataStream out(&message, QIODevice::WriteOnly);
        out << outcome;
        for (qsizetype sent = 0; sent < message.size();) {
            const ssize_t n =
                write(channel[1], message.constData() + sent, std::size_t(message.size() - sent));
            if (n <= 0) _exit(2);
            sent += n;
        }
        _exit(0);
    }
    close(channel[1]);
    QFile reader;
    reader.open(channel[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    const QByteArray message = reader.readAll();
    reader.close();
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    SaveOutcome outcome;
    QDataStream in(message);
    in >> outcome;
    return outcome;
}

// A read-only folder left by a case would keep the temporary folder from being removed.
void makeRemovable(const QString& dir) {
    QDirIterator folders(dir, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (folders.hasNext()) chmod(QFile::encodeName(folders.next()).constData(), 0755);
}

class SaveFaultTest : public testing::TestWithParam<SaveFault> {};

TEST_P(SaveFaultTest, ReportsTheRealCauseAndLeavesTheFolderAsItWas) {
    const SaveFault& fault = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::optional<SaveOutcome> outcome =
        fault.prepare ? attemptSaveInChild(fault, dir.path()) : std::optional(attemptSave(fault, dir.path()));
    ASSERT_TRUE(outcome) << "the child that saves did not come back";
    if (!outcome->skipped.isEmpty())
        GTEST_SKIP() << "this fault cannot be set up here (" << outcome->skipped.toStdString() << ")";
    EXPECT_EQ(outcome->before.entries.keys(), fault.entries) << "the case was not set up as meant";
    EXPECT_EQ(outcome->number, fault.number);
    EXPECT_EQ(outcome->reason.toStdString(), ioFailureReason(fault.cause));
    EXPECT_EQ(outcome->after, outcome->before);
    makeRemovable(dir.path());
}

INSTANTIATE_TEST_SUITE_P(Real, SaveFaultTest, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<SaveFault>& info) { return info.param.name; });

}  // namespace
}  // namespace lumbra
