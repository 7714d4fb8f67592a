#pragma once

#include <QString>
#include <QStringList>

namespace lumbra {

// What the program was asked to do from its command line.
struct CommandLine {
    enum class Task { Window, Convert, Help, Wrong };
    Task task = Task::Window;
    QString input{};   // for Convert
    QString output{};  // for Convert
};

// Reads the arguments that follow the program's name. "--convert INPUT OUTPUT" and "--help" are the
// options; "--" ends them, so that a file named like an option is still a file. Anything else is wrong.
CommandLine readCommandLine(const QStringList& arguments);

// The line that says how to call the program, and the help that --help prints.
QString usageLine();
QString helpText();

}  // namespace lumbra
