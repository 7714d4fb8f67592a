#include <QApplication>

#include "runtime/AppTitle.h"
#include "runtime/QtDialogPort.h"
#include "runtime/QtPorts.h"
#include "shell/Form1.h"
#include "shell/Spanish.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lumbra"));
    QApplication::setDesktopFileName(QStringLiteral("lumbra"));
    lumbra::speakSpanish();

    lumbra::QtMessageBox messages;
    lumbra::QtScreen screen;
    lumbra::QtProgramEnd programEnd;
    lumbra::QtDialogPort dialogs;
    lumbra::Platform platform{messages, screen, programEnd, dialogs};
    lumbra::AppTitle app(QStringLiteral("Lumbra"));

    lumbra::Form1 form(platform, app);
    form.load();
    form.show();
    return QApplication::exec();
}
