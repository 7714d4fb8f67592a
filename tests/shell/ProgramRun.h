#pragma once

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <vector>

extern char** environ;

namespace lumbra {

struct Finished {
    int status = -1;
    QString errors;
    QByteArray output;
};

// Reads both pipes of a child to their ends, whichever fills first.
inline void readBoth(int out, int err, Finished& finished) {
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

// A program run as a script would run it: no display at all, and each argument the bytes it is (QProcess
// would pass them through UTF-8 text, which has no room for bytes that are not UTF-8); in the folder given,
// or in this one.
inline Finished runWithoutDisplay(const char* program, const std::vector<QByteArray>& arguments,
                                  const char* workingFolder = nullptr) {
    std::vector<QByteArray> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const QByteArray variable(*entry);
        if (!variable.startsWith("DISPLAY=") && !variable.startsWith("WAYLAND_DISPLAY=") &&
            !variable.startsWith("QT_QPA_PLATFORM="))
            environment.push_back(variable);
    }
    std::vector<char*> argv{const_cast<char*>(program)};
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
    if (workingFolder != nullptr) posix_spawn_file_actions_addchdir_np(&actions, workingFolder);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv.data(), envp.data());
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

inline Finished runWithoutDisplay(const QString& program, const QStringList& arguments) {
    std::vector<QByteArray> bytes;
    for (const QString& argument : arguments) bytes.push_back(argument.toUtf8());
    return runWithoutDisplay(program.toUtf8().constData(), bytes);
}

// The real program, as a script would call it.
inline Finished lumbraWithBytes(const std::vector<QByteArray>& arguments) {
    return runWithoutDisplay(LUMBRA_BINARY, arguments);
}
inline Finished lumbra(const QStringList& arguments) {
    return runWithoutDisplay(QStringLiteral(LUMBRA_BINARY), arguments);
}

}  // namespace lumbra
