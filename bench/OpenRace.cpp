// Times one start of a program with a file, in a real X window: from exec to the moment a top-level
// window of the program is titled with text that the program shows only once the file is open (its name).
// Prints the milliseconds and the program's peak memory at that moment (VmHWM, MiB), then ends the program.
// With --settle, the peak is read that many milliseconds later (an empty window's, once it has painted).
// Usage: open_race [--settle MS] TITLE_TEXT PROGRAM [ARGUMENTS...]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

std::string propertyText(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
        nullptr);
    std::string text;
    if (reply != nullptr)
        text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    std::size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return text;
}

long peakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    int settle = 0;
    if (argc > 2 && std::strcmp(argv[1], "--settle") == 0) {
        settle = std::atoi(argv[2]);
        argc -= 2;
        argv += 2;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: open_race [--settle MS] TITLE_TEXT PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const std::string wanted = argv[1];
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "open_race: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &rootMask);
    const xcb_atom_t names[] = {XCB_ATOM_WM_NAME, atomNamed(connection, "_NET_WM_NAME")};
    xcb_flush(connection);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    const auto titled = [&](xcb_window_t window) {
        for (xcb_atom_t name : names)
            if (propertyText(connection, window, name).find(wanted) != std::string::npos) return true;
        return false;
    };
    bool found = false;
    while (!found) {
        xcb_generic_event_t* event = xcb_wait_for_event(connection);
        if (event == nullptr) break;
        const int type = event->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY) {
            // Heard from its birth on, and asked at once, should the title have come before the listening.
            const xcb_window_t window = reinterpret_cast<xcb_create_notify_event_t*>(event)->window;
            const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
            found = titled(window);
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (change->atom == names[0] || change->atom == names[1]) found = titled(change->window);
        }
        std::free(event);
    }
    const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (settle > 0) usleep(useconds_t(settle) * 1000);
    const long peak = peakKilobytes(child);
    std::printf("%.0f ms, peak %.0f MiB\n", milliseconds, double(peak) / 1024);
    kill(-child, SIGKILL);
    waitpid(child, nullptr, 0);
    xcb_disconnect(connection);
    return found ? 0 : 1;
}
