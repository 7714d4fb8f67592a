#pragma once

#include <thread>

namespace lumbra {

// Two slow steps of a Qt program's start that Qt takes on the GUI thread, and waits for, when the first
// controls of the window are made. Each is begun here on a thread of its own while the application starts
// and the window is built, so that the first frame waits for neither.

// Fontconfig reads its configuration and its font caches, some eighty files, the first time that a font is
// looked up. Made first thing: it needs nothing of Qt.
class FontConfigurationAhead {
public:
    FontConfigurationAhead();
    // Waits for the reading, long over by then.
    ~FontConfigurationAhead();
    FontConfigurationAhead(const FontConfigurationAhead&) = delete;
    FontConfigurationAhead& operator=(const FontConfigurationAhead&) = delete;

private:
    std::thread reading_;
};

// Qt's accessibility bridge connects to the session bus when the first control is made, and waits for the
// connection; where no bus is running, that is a dbus-launch started and failing. Qt keeps the one
// connection, made or failed, for every later asker. Made once the application exists.
class SessionBusAhead {
public:
    SessionBusAhead();
    // Waits for the connection to be made or to fail.
    ~SessionBusAhead();
    SessionBusAhead(const SessionBusAhead&) = delete;
    SessionBusAhead& operator=(const SessionBusAhead&) = delete;

private:
    std::thread connecting_;
};

}  // namespace lumbra
