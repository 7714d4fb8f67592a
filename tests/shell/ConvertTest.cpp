#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <vector>

#include "support/QtPrinters.h"
#include "support/SaveTargets.h"

namespace lumbra {
namespace {

struct Finished {
    int status = -1;
    QString errors;
    QByteArray output;
};

// Reads both pipes of a child to their ends, whichever fills first.
void readBoth(int out, int err, Finished& finished) {
    QByteArray errors;
    pollfd ends[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    for (int open = 2; open > 0;) {
        if (::poll(ends, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (pollfd& end : ends) {
            if (end.fd < 0 || end.revents == 0) continue;
            char buffer[65536];
            const ssize_t got = ::read(end.fd, buffer, sizeof buffer);
            if (got > 0) {
                (end.fd == out ? finished.output : errors).append(buffer, got);
                continue;
            }
            ::close(end.fd);
            end.fd = -1;
            --open;
        }
    }
    finished.errors = QString::fromUtf8(errors);
}

// The real program, as a script would call it: no display at all, and each argument the bytes it is
// (QProcess would pass them through UTF-8 text, which has no room for bytes that are not UTF-8).
Finished lumbraWithBytes(const std::vector<QByteArray>& arguments) {
    std::vector<QByteArray> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const QByteArray variable(*entry);
        if (!variable.startsWith("DISPLAY=") && !variable.startsWith("WAYLAND_DISPLAY=") &&
            !variable.startsWith("QT_QPA_PLATFORM="))
            environment.push_back(variable);
    }
    std::vector<char*> argv{const_cast<char*>(LUMBRA_BINARY)};
    for (const QByteArray& argument : arguments) argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (QByteArray& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, LUMBRA_BINARY, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    Finished finished;
    if (spawned != 0) {
        ::close(out[0]);
        ::close(err[0]);
        return finished;
    }
    readBoth(out[0], err[0], finished);
    int status = 0;
    if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) finished.status = WEXITSTATUS(status);
    return finished;
}

Finished lumbra(const QStringList& arguments) {
    std::vector<QByteArray> bytes;
    for (const QString& argument : arguments) bytes.push_back(argument.toUtf8());
    return lumbraWithBytes(bytes);
}

class Convert : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QImage picture(9, 5, QImage::Format_ARGB32);
        picture.fill(qRgba(10, 20, 30, 255));
        picture.setPixel(8, 4, qRgba(0, 0, 0, 0));  // transparent: the canvas background shows
        ASSERT_TRUE(picture.save(path("entrada.gif.png"), "PNG"));
        QFile text(path("texto.bmp"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("nada\n");
    }
    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    QTemporaryDir folder;
};

TEST_F(Convert, AGoodPictureBecomesA24BitBitmapOnTheCanvasBackground) {
    const Finished run = lumbra({"--convert", path("entrada.gif.png"), path("salida.rle")});
    EXPECT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_EQ(run.errors, "");
    QFile file(path("salida.rle"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 54);
    EXPECT_TRUE(bytes.startsWith("BM"));
    EXPECT_EQ(bytes[28], 24) << "bits per pixel";
    const QImage back = QImage::fromData(bytes, "BMP");
    ASSERT_EQ(back.size(), QSize(9, 5));
    EXPECT_EQ(back.pixel(0, 0) & 0xFFFFFFu, 0x0A141Eu);
    EXPECT_EQ(back.pixel(8, 4) & 0xFFFFFFu, 0xFFFFFFu) << "the canvas's white background";
}

TEST_F(Convert, AFailureSaysInOneLineWhichFileWhatNumberAndWhy) {
    struct Case {
        QStringList arguments;
        QString file;
        const char* number;
    };
    const Case cases[] = {
        {{"--convert", path("texto.bmp"), path("a.bmp")}, path("texto.bmp"), "error 481: Imagen no válida"},
        {{"--convert", path("falta.bmp"), path("a.bmp")},
         path("falta.bmp"),
         "error 53: No se encontró el archivo"},
        {{"--convert", path("entrada.gif.png"), "/proc/lumbra.bmp"},
         "/proc/lumbra.bmp",
         "error 75: Error de acceso a la ruta o el archivo"},
        {{"--convert", "--", path("texto.bmp"), path("a.bmp")}, path("texto.bmp"), "error 481"},
    };
    for (const Case& c : cases) {
        const Finished run = lumbra(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.errors.count('\n'), 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.startsWith("lumbra: " + c.file + ": " + c.number)) << run.errors.toStdString();
    }
    EXPECT_FALSE(QFile::exists(path("a.bmp")));
}

// Into each kind of target, the same bytes that a new file of a plain name gets, or a failure of the
// system's: the exit status, one line, and the target still what it was.
class ConvertInto : public Convert, public testing::WithParamInterface<SaveTargetCase> {};

TEST_P(ConvertInto, EachKindOfTargetTakesWhatANewFileWouldOrRefusesInOneLine) {
    const SaveTargetCase& target = GetParam();
    const Finished plain = lumbra({"--convert", path("entrada.gif.png"), path("llano.bmp")});
    ASSERT_EQ(plain.status, 0) << plain.errors.toStdString();
    const PrivateFolder targets;
    ASSERT_TRUE(targets.isValid());
    const MadeTarget made = target.make(targets.path());
    if (!made.skipped.isEmpty())
        GTEST_SKIP() << "this target cannot be made here (" << made.skipped.toStdString() << ")";
    const Finished run = lumbraWithBytes({"--convert", path("entrada.gif.png").toUtf8(), made.name});
    if (target.number == 0) {
        EXPECT_EQ(run.status, 0) << run.errors.toStdString();
        EXPECT_EQ(run.errors, "");
    } else {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors.count('\n'), 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QString(": error %1: ").arg(target.number)))
            << run.errors.toStdString();
    }
    if (made.received) {
        EXPECT_TRUE(made.received() == bytesOfFile(QFile::encodeName(path("llano.bmp"))));
    }
    EXPECT_EQ(made.changed(), "");
}

INSTANTIATE_TEST_SUITE_P(Made, ConvertInto, testing::ValuesIn(kSaveTargets),
                         [](const testing::TestParamInfo<SaveTargetCase>& info) { return info.param.name; });

TEST_F(Convert, WritesToStandardOutputWhenItIsAPipe) {
    const Finished plain = lumbra({"--convert", path("entrada.gif.png"), path("llano.bmp")});
    const Finished piped = lumbra({"--convert", path("entrada.gif.png"), "/dev/stdout"});
    EXPECT_EQ(piped.status, 0) << piped.errors.toStdString();
    EXPECT_EQ(piped.errors, "");
    EXPECT_TRUE(piped.output == bytesOfFile(QFile::encodeName(path("llano.bmp"))))
        << piped.output.size() << " bytes on standard output";
}

TEST_F(Convert, ReadsANameWhoseBytesAreNotUtf8AndShowsThemAsReplacementsInItsLine) {
    const PrivateFolder names;
    ASSERT_TRUE(names.isValid());
    const QByteArray latin1 = names.path() + "/entrada \xE9.png";
    ASSERT_TRUE(writeBytes(latin1, bytesOfFile(QFile::encodeName(path("entrada.gif.png")))));
    const QByteArray output = names.path() + "/salida \xFF.bmp";
    const Finished run = lumbraWithBytes({"--convert", latin1, output});
    EXPECT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_TRUE(bytesOfFile(output).startsWith("BM"));

    const Finished refused = lumbraWithBytes({"--convert", names.path() + "/falta \xE9.bmp", output});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.errors.startsWith("lumbra: " + QString::fromUtf8(names.path()) +
                                          "/falta \uFFFD.bmp: error 53"))
        << refused.errors.toStdString();
}

TEST_F(Convert, AWrongCommandLineGetsTheUsageAndHelpSaysWhatTheProgramDoes) {
    const QStringList wrong[] = {
        {"--convert"}, {"--convert", "solo.bmp"}, {"--convert", "a", "b", "c"}, {"--bogus"}, {"--help", "x"}};
    for (const QStringList& arguments : wrong) {
        const Finished run = lumbra(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.startsWith("Uso: lumbra")) << run.errors.toStdString();
    }
    const Finished help = lumbra({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.contains("--convert ENTRADA SALIDA"));
}

}  // namespace
}  // namespace lumbra
