#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace lumbra {

struct Finished {
    int status = -1;
    QString errors;
    QString output;
};

// A program run as a script would run it: no display at all.
inline Finished runWithoutDisplay(const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError()),
            QString::fromUtf8(process.readAllStandardOutput())};
}

// The real program, as a script would call it.
inline Finished lumbra(const QStringList& arguments) {
    return runWithoutDisplay(QStringLiteral(LUMBRA_BINARY), arguments);
}

}  // namespace lumbra
