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
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>

#include "ErrorNumberOf.h"
#include "pictures/BmpWriter.h"
#include "runtime/IoFailure.h"
#include "runtime/SystemPath.h"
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

QByteArray bmpOf(const Surface& image) {
    const std::vector<std::uint8_t> file = encodeBmp(image);
    return QByteArray(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
}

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

TEST(SavePicture, QtsOwnReaderReadsBackTheColours) {
    const QSize sizes[] = {{1, 1}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {2500, 2300}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QSize size : sizes) {
        const Surface image = noise(size.width(), size.height(), quint32(size.width() * 31 + size.height()));
        const QString path = dir.filePath("dibujo.bmp");
        savePicture(path, image);
        EXPECT_TRUE(sameColours(QImage(path), image)) << size.width() << 'x' << size.height();
    }
}

TEST(SavePicture, WritesTheBmpUnderTheNameAsTypedWhateverItsExtension) {
    const Surface image = noise(9, 4, 1);
    for (const QString name :
         {"dibujo.bmp", "dibujo.dib", "dibujo.rle", "dibujo", "dibujo.gif", "Dibujo.BMP"}) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        savePicture(dir.filePath(name), image);
        EXPECT_EQ(contents(dir.path()), holding(name, bmpOf(image))) << name.toStdString();
    }
}

TEST(SavePicture, ReplacesAnExistingFileWithTheNewPicture) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("dibujo.bmp");
    ASSERT_TRUE(writeFile(path, bmpOf(noise(300, 200, 2))));
    const Surface image = noise(7, 3, 3);
    savePicture(path, image);
    EXPECT_EQ(contents(dir.path()), holding("dibujo.bmp", bmpOf(image)));
}

// Each kind of thing a name may name takes the picture, or refuses it with the system's reason, and stays
// the thing it was: a device stays a device, a FIFO a FIFO, a file keeps its owner, mode, ACL and links,
// and a name keeps its bytes.
class SaveTargetTest : public testing::TestWithParam<SaveTargetCase> {};

TEST_P(SaveTargetTest, WritesIntoWhatTheNameNamesAndLeavesItWhatItWas) {
    const SaveTargetCase& target = GetParam();
    const PrivateFolder folder;
    ASSERT_TRUE(folder.isValid());
    const MadeTarget made = target.make(folder.path());
    if (!made.skipped.isEmpty())
        GTEST_SKIP() << "this target cannot be made here (" << made.skipped.toStdString() << ")";
    // More than a pipe holds at once, so that the writes wait for the reader on the other side.
    const Surface picture = noise(300, 200, 6);
    const RuntimeError failure = failureOf([&] { savePicture(pathFromSystem(made.name), picture); });
    EXPECT_EQ(failure.number, target.number);
    if (target.cause != 0) {
        EXPECT_EQ(failure.reason, ioFailureReason(target.cause));
    }
    if (made.received) {
        EXPECT_TRUE(made.received() == bmpOf(picture)) << "the target did not get the picture";
    }
    EXPECT_EQ(made.changed(), "");
}

INSTANTIATE_TEST_SUITE_P(Made, SaveTargetTest, testing::ValuesIn(kSaveTargets),
                         [](const testing::TestParamInfo<SaveTargetCase>& info) { return info.param.name; });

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
    const RuntimeError failure = failureOf([&] { savePicture(place.path, kNewPicture); });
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
