#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace lumbra::e2e {

struct ToolResult {
    bool succeeded = false;  // ran to its end with exit code 0
    QByteArray output;
    QByteArray errors;
};

// Runs one of the X command-line tools (xdotool, xwininfo, xprop, import) to its end on the display
// that the environment names. A tool that hangs is killed and counts as failed.
ToolResult runXTool(const QProcessEnvironment& environment, const QString& tool,
                    const QStringList& arguments);

// The same for a call that must succeed: a failure throws, with the tool's message.
QByteArray xtoolOutput(const QProcessEnvironment& environment, const QString& tool,
                       const QStringList& arguments);

}  // namespace lumbra::e2e
