#include "tools/MouseDrawing.h"

#include <optional>

#include "runtime/Conversions.h"

namespace lumbra {
namespace {

// The rectangle tool draws an outline or, with the fill option, a box filled with the pen.
PictureBox::LineShape boxShape(const ToolState& tools) {
    return tools.fillOption.checkState() == Qt::Unchecked ? PictureBox::LineShape::Box
                                                          : PictureBox::LineShape::FilledBox;
}

// The circle's radius is the horizontal distance from the anchor alone; no circle when it is zero.
std::optional<float> circleRadius(const Stroke& stroke, float x) {
    const double anchorX = stroke.InicioX;
    if (double(x) > anchorX) return float(x - anchorX);
    if (double(x) < anchorX) return float(anchorX - x);
    return std::nullopt;
}

// While a button is held, the shape that its release would draw shows over the canvas.
void previewReleaseShape(const Stroke& stroke, const ToolState& tools, float x, float y) {
    PictureBox& canvas = tools.canvas;
    const QString tool = tools.toolName.text();
    const std::optional<float> radius = circleRadius(stroke, x);
    if (tool == kRectangulo)
        canvas.previewLine(float(stroke.InicioX), float(stroke.InicioY), x, y, canvas.foreColor(),
                           boxShape(tools));
    else if (tool == kCirculo && radius)
        canvas.previewCircle(float(stroke.InicioX), float(stroke.InicioY), *radius, canvas.foreColor());
    else
        canvas.clearPreview();
}

}  // namespace

void strokeMouseDown(Stroke& stroke, float x, float y) {
    stroke.UltimoX = toInt32(x);
    stroke.InicioX = toInt32(x);
    stroke.UltimoY = toInt32(y);
    stroke.InicioY = toInt32(y);
}

void strokeMouseMove(Stroke& stroke, const ToolState& tools, int button, float x, float y) {
    if (button != 0) previewReleaseShape(stroke, tools, x, y);
    if (button != 1) return;
    PictureBox& canvas = tools.canvas;
    if (tools.toolName.text() == kContinuo) {
        canvas.line(float(stroke.UltimoX), float(stroke.UltimoY), x, y, canvas.foreColor());
        stroke.UltimoX = toInt32(x);
        stroke.UltimoY = toInt32(y);
    }
    if (tools.toolName.text() == kPunto) canvas.pset(x, y, canvas.foreColor());
}

void strokeMouseUp(Stroke& stroke, const ToolState& tools, ErrObject& err, float x, float y) {
    PictureBox& canvas = tools.canvas;
    canvas.clearPreview();
    // Only the drawing can fail; the mode is armed all the same, so that the handler starts with no error.
    ResumeNext next(err);
    stroke.UltimoX = 0;
    stroke.UltimoY = 0;
    const QString tool = tools.toolName.text();
    if (tool == kRectangulo)
        next([&] {
            canvas.line(float(stroke.InicioX), float(stroke.InicioY), x, y, canvas.foreColor(),
                        boxShape(tools));
        });
    const std::optional<float> radius = circleRadius(stroke, x);
    if (tool == kCirculo && radius)
        next([&] {
            canvas.circle(float(stroke.InicioX), float(stroke.InicioY), *radius, canvas.foreColor());
        });
}

}  // namespace lumbra
