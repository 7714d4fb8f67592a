#include "shell/Artwork.h"

#include <array>

#include "canvas/PixelArtIcon.h"

namespace lumbra {
namespace {

// The pictures are XPM, which is C: compiled in as they are, they are read straight from memory, without
// the image readers that a file or a resource goes through (and that load every image plugin to ask each
// whether it reads XPM).
#include "shell/artwork/command1.xpm"
#include "shell/artwork/command2.xpm"
#include "shell/artwork/command3.xpm"
#include "shell/artwork/command4.xpm"
#include "shell/artwork/command5.xpm"
#include "shell/artwork/command6.xpm"
#include "shell/artwork/command7.xpm"
#include "shell/artwork/command8.xpm"
#include "shell/artwork/program16.xpm"
#include "shell/artwork/program32.xpm"

const std::array<const char* const*, kButtonArtCount> kButtonArt = {
    command1_xpm, command2_xpm, command3_xpm, command4_xpm,
    command5_xpm, command6_xpm, command7_xpm, command8_xpm,
};

}  // namespace

QPixmap buttonArt(int commandNumber) {
    if (commandNumber < 1 || commandNumber > kButtonArtCount) return {};
    return QPixmap(kButtonArt[std::size_t(commandNumber - 1)]);
}

QPixmap programArt32() { return QPixmap(program32_xpm); }

QPixmap programArt16() { return QPixmap(program16_xpm); }

QIcon programIcon() { return pixelArtIcon({programArt16(), programArt32()}); }

}  // namespace lumbra
