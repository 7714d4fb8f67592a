#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "runtime/AppTitle.h"
#include "runtime/QtDialogPort.h"
#include "runtime/QtPorts.h"
#include "shell/Form1.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lumbra"));
    QApplication::setDesktopFileName(QStringLiteral("lumbra"));

    // Lumbra speaks Spanish, and so must Qt's own buttons and dialogs, whatever the desktop's language.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    QTranslator qtTranslation;
    if (qtTranslation.load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslation);

    lumbra::QtMessageBox messages;
    lumbra::QtScreen screen;
    lumbra::QtProgramEnd programEnd;
    lumbra::QtDialogPort dialogs;
    lumbra::Platform platform{messages, screen, programEnd, dialogs};
    lumbra::AppTitle app(QStringLiteral("Lumbra"));

    lumbra::Form1 form(platform, app);
    form.Form_Load();
    form.show();
    return QApplication::exec();
}
