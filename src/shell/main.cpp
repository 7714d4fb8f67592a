#include <QApplication>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "pictures/ClipboardFiles.h"
#include "pictures/EarlyReading.h"
#include "pictures/PictureReading.h"
#include "runtime/AppTitle.h"
#include "runtime/QtDialogPort.h"
#include "runtime/QtPorts.h"
#include "runtime/QtPrinter.h"
#include "runtime/SystemPath.h"
#include "shell/CommandLine.h"
#include "shell/Convert.h"
#include "shell/Form1.h"
#include "shell/Spanish.h"
#include "shell/StartAhead.h"

namespace {

// File names among them keep their bytes, those that are not UTF-8 included.
QStringList argumentsAfterTheName(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << lumbra::pathFromSystem(argv[i]);
    return arguments;
}

// The tasks of the command line run without a window, so they need no display.
int runWithoutWindow(const lumbra::CommandLine& line, char** argv) {
    QTextStream out(stdout);
    QTextStream errors(stderr);
    switch (line.task) {
        case lumbra::CommandLine::Task::Help:
            out << lumbra::helpText();
            return 0;
        case lumbra::CommandLine::Task::Convert:
        case lumbra::CommandLine::Task::Thumbnail: {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            // The one line that a failure writes is all that a script reads; Qt's notes stay out of it.
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
                if (type == QtCriticalMsg || type == QtFatalMsg)
                    std::fprintf(stderr, "%s\n", qPrintable(message));
            });
            int onlyTheName = 1;
            QApplication application(onlyTheName, argv);
            const int status = line.task == lumbra::CommandLine::Task::Thumbnail
                                   ? lumbra::writeThumbnail(line.input, line.output, line.size, errors)
                                   : lumbra::convertPicture(line.input, line.output, errors);
            // The file is written and closed: the program ends here. Taking the application down would
            // only load the font database that it never used (Qt's fontconfig database reads its
            // configuration on the way out) and hand back memory that the system takes back anyway.
            errors.flush();
            std::fflush(nullptr);
            std::_Exit(status);
        }
        default:
            errors << lumbra::usageLine() << Qt::endl;
            return 2;
    }
}

// More than the canvas shows of a picture in its frame, before any scrolling.
constexpr QSize kMostTheCanvasShowsAtFirst{512, 512};

int runWindow(const lumbra::CommandLine& line, char** argv) {
    // A picture named on the command line decodes while Qt starts, and the window is built and first
    // painted; so do fontconfig's reading and the session bus's connection, which the first controls wait
    // for.
    std::unique_ptr<lumbra::EarlyReading> early;
    if (line.task == lumbra::CommandLine::Task::Open)
        early = std::make_unique<lumbra::EarlyReading>(line.input, kMostTheCanvasShowsAtFirst);
    const std::jthread fonts = lumbra::readFontConfigurationAhead();
    // Qt is given no argument of ours: a file named like one of its own options is still a file.
    int onlyTheName = 1;
    QApplication application(onlyTheName, argv);
    const std::jthread sessionBus = lumbra::connectSessionBusAhead();
    std::optional<lumbra::PictureReading> reading;
    if (early) reading.emplace(std::move(early));
    QApplication::setApplicationName(QStringLiteral("lumbra"));
    QApplication::setDesktopFileName(QStringLiteral("lumbra"));
    lumbra::speakSpanish();

    lumbra::QtMessageBox messages;
    lumbra::QtScreen screen;
    lumbra::QtProgramEnd programEnd;
    lumbra::QtDialogPort dialogs;
    lumbra::QtClipboard clipboard(lumbra::clipboardFileTypes());
    lumbra::QtBeep beep;
    lumbra::QtPrinter printer;
    lumbra::Platform platform{messages, screen, programEnd, dialogs, clipboard, beep, printer};
    lumbra::AppTitle app(QStringLiteral("Lumbra"));

    lumbra::Form1 form(platform, app);
    messages.ownedBy(form);
    form.load();
    // Asked before the window shows: a reading that has ended by then puts no busy cursor on it.
    if (reading) {
        reading->whenFirstLook([&](const QImage& corner) { form.showFirstLook(corner); });
        reading->whenDone([&] {
            form.openFromOutside(
                reading->path(), [&] { return reading->take(); }, lumbra::Form1::Read::AlreadyDone);
        });
    }
    form.show();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    const lumbra::CommandLine line = lumbra::readCommandLine(argumentsAfterTheName(argc, argv));
    if (line.task == lumbra::CommandLine::Task::Window || line.task == lumbra::CommandLine::Task::Open)
        return runWindow(line, argv);
    return runWithoutWindow(line, argv);
}
