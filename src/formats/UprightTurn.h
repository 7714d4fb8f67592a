#pragma once

#include "raster/Picture.h"

namespace lumbra {

// A photograph turned and mirrored the way up its camera recorded, by its EXIF orientation (1 to 8): 2
// mirrors it left to right, 3 turns it half round, 4 mirrors it top to bottom, 5 mirrors it along the
// diagonal from the top left corner, 6 turns it a quarter clockwise, 7 mirrors it along the other
// diagonal, 8 turns it a quarter anticlockwise. 5 to 8 swap width and height. 1, or any other value,
// keeps the picture as it is. Throws std::bad_alloc when the turned pixels cannot be held.
Picture uprightAsShot(const Picture& stored, int orientation);

}  // namespace lumbra
