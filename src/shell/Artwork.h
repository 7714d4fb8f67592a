#pragma once

#include <QIcon>
#include <QPixmap>

namespace lumbra {

// The artwork drawn for Lumbra itself: the faces of the eight tool buttons and the program's own
// picture. Like every QPixmap they need the application object to exist.

inline constexpr int kButtonArtCount = 8;

// The face of tool button commandNumber, 1 to kButtonArtCount; a null pixmap for any other number.
QPixmap buttonArt(int commandNumber);

QPixmap programArt32();
QPixmap programArt16();

// The program picture in both sizes, for window captions and task lists.
QIcon programIcon();

}  // namespace lumbra
