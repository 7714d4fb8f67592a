#pragma once

#include <QString>
#include <QStringList>

namespace lumbra {

// What the program was asked to do from its command line.
struct CommandLine {
    enum class Task { Window, Open, Convert, Thumbnail, Help, Wrong };
    Task task = Task::Window;
    QString input{};   // for Open and Convert: the picture to read
    QString output{};  // for Convert and Thumbnail
    int size = 0;      // for Thumbnail: the longer side, in pixels
};

// Reads the arguments that follow the program's name: a picture file to open in the window, or one of the
// options "--convert INPUT OUTPUT", "--thumbnail INPUT OUTPUT SIZE" and "--help". "--" ends the options, so
// that a file named like an option is still a file; without it, an argument that starts with a dash is an
// option, and an unknown one is wrong. More than one picture is wrong too: the window has one canvas.
CommandLine readCommandLine(const QStringList& arguments);

// The line that says how to call the program, and the help that --help prints.
QString usageLine();
QString helpText();

}  // namespace lumbra
