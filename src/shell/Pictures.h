#pragma once

#include <QIcon>
#include <QPixmap>

namespace lumbra {

// The pictures drawn for Lumbra itself: the faces of the eight tool buttons and the program's own
// picture. Like every QPixmap they need the application object to exist.

inline constexpr int kButtonPictureCount = 8;

// The face of tool button commandNumber, 1 to kButtonPictureCount; a null pixmap for any other number.
QPixmap buttonPicture(int commandNumber);

QPixmap programPicture32();
QPixmap programPicture16();

// The program picture in both sizes, for window captions and task lists.
QIcon programIcon();

}  // namespace lumbra
