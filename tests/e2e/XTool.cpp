/*
 * Runs an X tool as a child process and waits up to kPatience for it to finish. runXTool reports
 * failure in its result; xtoolOutput is built on it and turns failure into an exception.
 */
#include "XTool.h"

#include <QProcess>
#include <stdexcept>

#include "WaitFor.h"

namespace lumbra::e2e {

ToolResult runXTool(const QProcessEnvironment& environment, const QString& tool,
                    const QStringList& arguments) {
    const int patienceMs = int(kPatience.count());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(tool, arguments);
    if (!process.waitForStarted()) return {false, {}, "cannot start " + tool.toUtf8()};
    if (!process.waitForFinished(patienceMs)) {
        process.kill();
        // The second wait collects the killed process before the QProcess is destroyed.
        process.waitForFinished();
        return {false, {}, "no answer within " + QByteArray::number(patienceMs) + " ms"};
    }
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    const bool succeeded = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return {succeeded, process.readAllStandardOutput(), process.readAllStandardError()};
}

QByteArray xtoolOutput(const QProcessEnvironment& environment, const QString& tool,
                       const QStringList& arguments) {
    ToolResult result = runXTool(environment, tool, arguments);
    if (!result.succeeded)
        throw std::runtime_error((tool + QLatin1Char(' ') + arguments.join(QLatin1Char(' '))).toStdString() +
                                 " failed: " + result.errors.toStdString());
    return result.output;
}

}  // namespace lumbra::e2e
