#pragma once

#include <thread>

namespace lumbra {

// Two slow steps of a Qt program's start that Qt takes on the GUI thread, and waits for, when the first
// controls of the window are made. Each is begun here on a thread of its own while the application starts
// and the window is built, so that the first frame waits for neither; the thread is joined when the
// returned handle goes, long after it has ended.

// Fontconfig reads its configuration and its font caches, some eighty files, the first time that a font is
// looked up. Begun first thing: it needs nothing of Qt.
[[nodiscard]] std::jthread readFontConfigurationAhead();

// Qt's accessibility bridge connects to the session bus when the first control is made, and waits for the
// connection; where no bus is running, that is a dbus-launch started and failing. Qt keeps the one
// connection, made or failed, for every later asker. Begun once the application exists.
[[nodiscard]] std::jthread connectSessionBusAhead();

}  // namespace lumbra
