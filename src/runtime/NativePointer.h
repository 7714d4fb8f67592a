#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointF>
#include <QWindow>
#include <array>
#include <cstdint>
#include <optional>

namespace lumbra {

// Where the X server said the pointer was, unrounded. On a scaled desktop Qt 6.4's X11 platform rounds
// positions to whole pixels of the program: of a pixel two device pixels wide, the right or lower device
// pixel reports the pixel after it. This filter keeps the pointer events' own positions, so that a widget
// can tell which of its pixels lies under the pointer. Elsewhere than on X11 it knows nothing.
class NativePointer : public QAbstractNativeEventFilter {
public:
    enum class Kind { Press, Release, Move };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // The position, in device pixels of the window, of the last pointer event of this kind, for this
    // window, at this time (the X server's milliseconds, which Qt hands on as the event's timestamp).
    std::optional<QPointF> position(const QWindow& window, Kind kind, quint64 timestamp) const;

private:
    struct Seen {
        std::uint32_t window = 0;
        Kind kind = Kind::Move;
        std::uint32_t time = 0;
        QPointF at;
    };
    // Qt may read several events before it delivers the first; a few are enough to find it.
    std::array<Seen, 16> seen_{};
    std::size_t next_ = 0;
};

// The application's one filter, installed the first time it is asked for.
NativePointer& nativePointer();

}  // namespace lumbra
