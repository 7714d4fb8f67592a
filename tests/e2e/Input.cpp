#include "Input.h"

#include "XTool.h"

namespace lumbra::e2e {

void Input::key(const QString& chord) const { xdotool({"key", chord}); }

void Input::type(const QString& text) const { xdotool({"type", "--delay", "5", text}); }

void Input::moveTo(QPoint screen) const {
    // Without --sync: it would wait for ever when the pointer is already there.
    xdotool({"mousemove", QString::number(screen.x()), QString::number(screen.y())});
}

void Input::pressLeft() const { xdotool({"mousedown", "1"}); }
void Input::releaseLeft() const { xdotool({"mouseup", "1"}); }

void Input::click(QPoint screen) const {
    xdotool({"mousemove", QString::number(screen.x()), QString::number(screen.y()), "click", "1"});
}

void Input::wheelDown(QPoint screen) const {
    // X reports the wheel as buttons: 5 is a notch toward the user.
    xdotool({"mousemove", QString::number(screen.x()), QString::number(screen.y()), "click", "5"});
}

void Input::xdotool(const QStringList& arguments) const {
    xtoolOutput(environment_, QStringLiteral("xdotool"), arguments);
}

}  // namespace lumbra::e2e
