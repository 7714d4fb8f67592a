#pragma once

#include <QGuiApplication>

namespace lumbra::fuzz {

// A Qt GUI application on the offscreen platform, for the targets whose code needs fonts or the
// clipboard. It lives until the process ends: Qt's own globals are gone before exit handlers would run.
// Qt's warnings about each bad input are silenced; the fuzzer's own report is what counts.
inline void startGuiForFuzzing(int* argc, char*** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

}  // namespace lumbra::fuzz
