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
    int failed = 0;
    if (!runCatching(handler, failed)) messages_.show(messageFor(failed), msgbox::kCritical, title_());
}

}  // namespace lumbra
