#include "runtime/NativePointer.h"

#include <QCoreApplication>
#include <cstring>

namespace lumbra {
namespace {

template <class T>
T fieldAt(const void* event, std::size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const std::uint8_t*>(event) + offset, sizeof value);
    return value;
}

// The X protocol's layouts, as XCB hands them over. Core pointer events: type 4 press, 5 release, 6 motion,
// time at 4, window at 12, position in it as 16-bit integers at 24. Input extension 2 events come as
// generic events (type 35) with the same three numbers as their own type at 8, time at 12, window at 24
// and position in it as 16.16 fixed point at 44 (XCB inserts a word at 32).
constexpr std::uint8_t kGenericEvent = 35;

std::optional<NativePointer::Kind> kindOf(std::uint16_t type) {
    switch (type) {
        case 4:
            return NativePointer::Kind::Press;
        case 5:
            return NativePointer::Kind::Release;
        case 6:
            return NativePointer::Kind::Move;
        default:
            return std::nullopt;
    }
}

}  // namespace

bool NativePointer::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const std::uint8_t type = fieldAt<std::uint8_t>(message, 0) & 0x7F;
    Seen event;
    if (type == kGenericEvent) {
        const auto kind = kindOf(fieldAt<std::uint16_t>(message, 8));
        if (!kind) return false;
        event = {fieldAt<std::uint32_t>(message, 24), *kind, fieldAt<std::uint32_t>(message, 12),
                 QPointF(fieldAt<std::int32_t>(message, 44) / 65536.0,
                         fieldAt<std::int32_t>(message, 48) / 65536.0)};
    } else if (const auto kind = kindOf(type)) {
        event = {fieldAt<std::uint32_t>(message, 12), *kind, fieldAt<std::uint32_t>(message, 4),
                 QPointF(fieldAt<std::int16_t>(message, 24), fieldAt<std::int16_t>(message, 26))};
    } else {
        return false;
    }
    seen_[next_] = event;
    next_ = (next_ + 1) % seen_.size();
    return false;
}

std::optional<QPointF> NativePointer::position(const QWindow& window, Kind kind, quint64 timestamp) const {
    for (std::size_t i = 1; i <= seen_.size(); ++i) {
        const Seen& event = seen_[(next_ + seen_.size() - i) % seen_.size()];
        if (event.window == window.winId() && event.kind == kind && event.time == std::uint32_t(timestamp))
            return event.at;
    }
    return std::nullopt;
}

NativePointer& nativePointer() {
    static NativePointer* filter = [] {
        auto* installed = new NativePointer;
        QCoreApplication::instance()->installNativeEventFilter(installed);
        return installed;
    }();
    return *filter;
}

}  // namespace lumbra
