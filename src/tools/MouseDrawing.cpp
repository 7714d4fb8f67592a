#include "tools/MouseDrawing.h"

#include "runtime/Conversions.h"

namespace lumbra {

void strokeMouseDown(Stroke& stroke, float x, float y) {
    stroke.UltimoX = toInt32(x);
    stroke.InicioX = toInt32(x);
    stroke.UltimoY = toInt32(y);
    stroke.InicioY = toInt32(y);
}

void strokeMouseMove(Stroke& stroke, const ToolState& tools, int button, float x, float y) {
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
    ResumeNext next(err);
    PictureBox& canvas = tools.canvas;
    next([&] { stroke.UltimoX = 0; });
    next([&] { stroke.UltimoY = 0; });
    next([&] {
        if (tools.toolName.text() != kRectangulo) return;
        const auto shape = tools.fillOption.checkState() == Qt::Unchecked ? PictureBox::LineShape::Box
                                                                          : PictureBox::LineShape::FilledBox;
        canvas.line(float(stroke.InicioX), float(stroke.InicioY), x, y, canvas.foreColor(), shape);
    });
    next([&] {
        if (tools.toolName.text() != kCirculo) return;
        // The radius is the horizontal distance from the anchor alone; no circle when it is zero.
        const double anchorX = stroke.InicioX;
        if (double(x) > anchorX)
            next([&] {
                canvas.circle(float(anchorX), float(stroke.InicioY), float(x - anchorX), canvas.foreColor());
            });
        if (double(x) < anchorX)
            next([&] {
                canvas.circle(float(anchorX), float(stroke.InicioY), float(anchorX - x), canvas.foreColor());
            });
    });
}

}  // namespace lumbra
