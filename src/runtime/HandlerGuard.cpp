/*
 * Runs a handler through runCatching and, when it fails, shows the error's number and description
 * in a critical box, whose title is asked for only at that moment.
 */
#include "runtime/HandlerGuard.h"

#include "runtime/ErrorModes.h"
#include "runtime/MessageBoxCodes.h"

namespace lumbra {

QString HandlerGuard::messageFor(int number) {
    return QStringLiteral("Se ha producido el error '%1' en tiempo de ejecución:\n\n%2")
        .arg(number)
        .arg(QString::fromStdString(errorDescription(number)));
}

void HandlerGuard::run(const std::function<void()>& handler) {
    RuntimeError failure{0};
    if (!runCatching(handler, failure))
        messages_.show(messageFor(failure.number), msgbox::kCritical, title_());
}

}  // namespace lumbra
