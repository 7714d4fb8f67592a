#pragma once

#include <QPoint>
#include <QProcessEnvironment>
#include <QString>

namespace lumbra::e2e {

// Real X input through xdotool's XTEST events: what a user's keyboard and mouse would send. Each call
// returns once the X server has taken the events; the program may still be handling them.
class Input {
public:
    explicit Input(const QProcessEnvironment& environment) : environment_(environment) {}

    // A key or chord in xdotool's names: "F4", "ctrl+F5", "alt+F4", "Escape".
    void key(const QString& chord) const;
    // Types the text into whatever has the keyboard focus, as a user's keys would.
    void type(const QString& text) const;
    void moveTo(QPoint screen) const;
    void pressLeft() const;
    void releaseLeft() const;
    void click(QPoint screen) const;
    // One notch of the wheel turned toward the user, with the pointer there.
    void wheelDown(QPoint screen) const;

private:
    void xdotool(const QStringList& arguments) const;

    const QProcessEnvironment& environment_;
};

}  // namespace lumbra::e2e
