#pragma once

#include <algorithm>
#include <cstdlib>

#include "raster/Picture.h"

namespace lumbra::fuzz {

// A promise broken: the fuzzer reports the input as a crash.
inline void require(bool holds) {
    if (!holds) std::abort();
}

// Plays a recorded picture (a metafile) onto a white canvas as it is composed there. A metafile may name
// a picture of a gigabyte, of which the canvas shows a corner, and playing is clipped to it: a corner 64
// pixels square takes every path the clipping has, and a sixteenth of the time that thousands of wide
// lines take on the 256 rows of a larger one.
inline void playRecording(const Picture& picture) {
    constexpr int kCornerSide = 64;
    if (!picture.isRecording()) return;
    Surface canvas(std::min(picture.width(), kCornerSide), std::min(picture.height(), kCornerSide));
    composeOnBackground(picture, 0xFFFFFF, canvas);
}

}  // namespace lumbra::fuzz
