#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

namespace lumbra {

// What the program asks of the desktop goes through these ports, so that tests can answer for the
// desktop where a real fault cannot be caused.

class MessageBoxPort {
public:
    virtual ~MessageBoxPort() = default;
    // Shows a modal box; buttons is a message-box buttons value, the result the button pressed.
    virtual int show(const QString& prompt, int buttons, const QString& title) = 0;
};

class ScreenPort {
public:
    virtual ~ScreenPort() = default;
    // The whole screen, taskbars included, in twips.
    virtual QSizeF sizeInTwips() const = 0;
};

class ClipboardPort {
public:
    virtual ~ClipboardPort() = default;
    // Empties the system clipboard.
    virtual void clear() = 0;
    // Offers the picture on the system clipboard, in the formats that other programs paste.
    virtual void setImage(const QImage& image) = 0;
};

class ProgramEndPort {
public:
    virtual ~ProgramEndPort() = default;
    // Ends the program at once: every window goes and no further handler runs.
    virtual void end() = 0;
};

}  // namespace lumbra
