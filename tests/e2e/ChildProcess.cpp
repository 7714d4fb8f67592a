/*
 * Runs one child process through QProcess. start() sets up everything before launching and throws
 * if the launch fails; the other calls then query, await or end that process, and count one that
 * is not running as already finished.
 */
#include "ChildProcess.h"

#include <sys/prctl.h>

#include <csignal>
#include <stdexcept>

namespace lumbra::e2e {

void ChildProcess::start(const QString& program, const QStringList& arguments,
                         const QProcessEnvironment& environment, const QString& logFile,
                         const std::function<void()>& inChild) {
    process_.setProgram(program);
    process_.setArguments(arguments);
    process_.setProcessEnvironment(environment);
    process_.setStandardInputFile(QProcess::nullDevice());
    // Appending lets both streams share the log without overwriting each other.
    process_.setStandardOutputFile(logFile, QIODevice::Append);
    process_.setStandardErrorFile(logFile, QIODevice::Append);
    process_.setChildProcessModifier([inChild] {
        // The kernel sends SIGTERM when the parent thread ends, and the setting survives a plain
        // exec.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (inChild) inChild();
    });
    process_.start();
    if (!process_.waitForStarted())
        throw std::runtime_error("cannot start " + program.toStdString() + ": " +
                                 process_.errorString().toStdString());
}

bool ChildProcess::running() {
    if (process_.state() == QProcess::NotRunning) return false;
    // A zero wait lets QProcess notice an exit even when no event loop runs.
    return !process_.waitForFinished(0);
}

bool ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    if (process_.state() == QProcess::NotRunning) return true;
    return process_.waitForFinished(int(timeout.count()));
}

bool ChildProcess::exitedNormallyWithCode(int code) const {
    return process_.state() == QProcess::NotRunning && process_.exitStatus() == QProcess::NormalExit &&
           process_.exitCode() == code;
}

void ChildProcess::stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (process_.waitForFinished(3000)) return;
    // Reached only if SIGTERM brought no exit within three seconds.
    process_.kill();
    process_.waitForFinished(3000);
}

}  // namespace lumbra::e2e
