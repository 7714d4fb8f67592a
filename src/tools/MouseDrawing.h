#pragma once

#include <cstdint>

#include "runtime/ErrorModes.h"
#include "tools/ToolState.h"

namespace lumbra {

// The stroke in progress: the last freehand point and the anchor of the last press.
struct Stroke {
    std::int32_t UltimoX = 0;
    std::int32_t UltimoY = 0;
    std::int32_t InicioX = 0;
    std::int32_t InicioY = 0;
};

// The canvas's three mouse handlers. A press anchors the stroke; moving with the left button alone draws
// freehand segments or points; releasing any button draws the rectangle or circle from the anchor.
void strokeMouseDown(Stroke& stroke, float x, float y);
void strokeMouseMove(Stroke& stroke, const ToolState& tools, int button, float x, float y);
void strokeMouseUp(Stroke& stroke, const ToolState& tools, ErrObject& err, float x, float y);

}  // namespace lumbra
