#include "shell/StartAhead.h"

#include <fontconfig/fontconfig.h>

#include <QDBusConnection>

namespace lumbra {

// Fontconfig keeps the configuration it loads first; should Qt ask before this has loaded it, each loads
// one and the later is dropped.
std::jthread readFontConfigurationAhead() {
    return std::jthread([] { FcInit(); });
}

std::jthread connectSessionBusAhead() {
    return std::jthread([] { QDBusConnection::sessionBus(); });
}

}  // namespace lumbra
