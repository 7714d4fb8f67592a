#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>

namespace lumbra::e2e {

// A process the tests start and own: it dies with the test process, even one killed by a timeout, and is
// stopped when this object goes, however the test ended.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { stop(); }

    // Starts the program with its output in logFile; inChild runs in the child just before it execs.
    void start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
               const QString& logFile, const std::function<void()>& inChild = {});
    bool running();
    // True once the process has ended, within the timeout.
    bool waitForExit(std::chrono::milliseconds timeout);
    bool exitedNormallyWithCode(int code) const;
    qint64 pid() const { return process_.processId(); }
    // Asks politely first, so that an X server can remove its lock file.
    void stop();

private:
    QProcess process_;
};

}  // namespace lumbra::e2e
