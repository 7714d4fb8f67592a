#include "runtime/SystemColours.h"

#include <array>

namespace lumbra {
namespace {

// The classic system colour indexes and the palette role that plays each part on this desktop.
constexpr std::array<QPalette::ColorRole, 25> kSystemRoles = {
    QPalette::Button,           // 0 scroll bars
    QPalette::Window,           // 1 desktop
    QPalette::Highlight,        // 2 active title bar
    QPalette::Mid,              // 3 inactive title bar
    QPalette::Window,           // 4 menu bar
    QPalette::Base,             // 5 window background
    QPalette::Shadow,           // 6 window frame
    QPalette::WindowText,       // 7 menu text
    QPalette::Text,             // 8 window text
    QPalette::HighlightedText,  // 9 active title bar text
    QPalette::Mid,              // 10 active border
    QPalette::Mid,              // 11 inactive border
    QPalette::Dark,             // 12 application workspace
    QPalette::Highlight,        // 13 highlight
    QPalette::HighlightedText,  // 14 highlighted text
    QPalette::Button,           // 15 button face
    QPalette::Dark,             // 16 button shadow
    QPalette::PlaceholderText,  // 17 grey text
    QPalette::ButtonText,       // 18 button text
    QPalette::WindowText,       // 19 inactive title bar text
    QPalette::Light,            // 20 button highlight
    QPalette::Shadow,           // 21 3D dark shadow
    QPalette::Midlight,         // 22 3D light
    QPalette::ToolTipText,      // 23 tooltip text
    QPalette::ToolTipBase,      // 24 tooltip background
};

}  // namespace

std::uint32_t resolvePixel(Colour colour, const QPalette& palette) {
    if (!colour.isSystem()) return 0xFF000000u | colour.toPixel();
    const int index = colour.systemIndex();
    if (index < 0 || std::size_t(index) >= kSystemRoles.size()) return 0xFF000000u;
    return palette.color(QPalette::Active, kSystemRoles[std::size_t(index)]).rgb();
}

}  // namespace lumbra
