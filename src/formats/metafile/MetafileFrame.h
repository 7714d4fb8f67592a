#pragma once

#include "formats/metafile/MetafileReader.h"
#include "raster/SegmentClip.h"

namespace lumbra::metafile {

// The picture that a metafile makes: its size in pixels and the logical window that fills it.
//
// With a placeable header, the header's box at 96 pixels an inch, the box being the window. Without one,
// the first window extent that the metafile sets, in the units of the mapping mode in force there: one
// pixel a unit for the text, isotropic and anisotropic modes, the metric, English and twips units at 96
// pixels an inch for the others (whose y axis points up, so their window is turned over); the window
// starts at the origin. Negative extents turn the picture over along their axis; the size is their
// length. With neither, the extent of what the records draw from the origin (see DrawnExtent.h), in the
// units of the last mapping mode that they set.
struct Frame {
    int width = 0;
    int height = 0;
    RealPoint windowOrigin;
    RealPoint windowExtent;
};

// Throws a FormatError when the size comes to 0 (a box or window of size 0, or a metafile without either
// that draws nothing to the right of and below the origin), PictureTooLarge when it is beyond the size guard.
Frame frameOf(const Metafile& metafile);

}  // namespace lumbra::metafile
