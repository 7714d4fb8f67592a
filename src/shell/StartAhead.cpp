#include "shell/StartAhead.h"

#include <fontconfig/fontconfig.h>

#include <QDBusConnection>

namespace lumbra {

// Fontconfig keeps the configuration it loads first; should Qt ask before this has loaded it, each loads
// one and the later is dropped.
FontConfigurationAhead::FontConfigurationAhead() : reading_([] { FcInit(); }) {}

FontConfigurationAhead::~FontConfigurationAhead() { reading_.join(); }

SessionBusAhead::SessionBusAhead() : connecting_([] { QDBusConnection::sessionBus(); }) {}

SessionBusAhead::~SessionBusAhead() { connecting_.join(); }

}  // namespace lumbra
