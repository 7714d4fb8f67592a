#pragma once

#include <QByteArray>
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

// A picture as the clipboard holds it: the bytes of a picture file, as another program offers them, or
// an image already decoded, as a program of this process left it. Neither: the clipboard holds no picture.
struct ClipboardOffer {
    QByteArray file;
    QImage image;

    bool isEmpty() const { return file.isEmpty() && image.isNull(); }
};

class ClipboardPort {
public:
    virtual ~ClipboardPort() = default;
    // Empties the system clipboard.
    virtual void clear() = 0;
    // Offers the picture on the system clipboard, in the formats that other programs paste, for as long
    // as the program runs. Throws RuntimeError when the clipboard does not take it.
    virtual void setImage(const QImage& image) = 0;
    // The picture on the system clipboard, in the richest format it is offered in; empty when the
    // clipboard holds none (text alone, or nothing). Throws RuntimeError 521 when the clipboard offers a
    // picture that cannot be read.
    virtual ClipboardOffer picture() const = 0;
};

class BeepPort {
public:
    virtual ~BeepPort() = default;
    // The desktop's warning sound, once.
    virtual void beep() = 0;
};

class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    // Prints the image of a window's client area on the default printer, without a dialog: at the size it
    // has on the screen (15 twips a pixel), at the top left of the page's printable area. Throws
    // RuntimeError 482 when there is no default printer, the print system does not answer or it refuses
    // the job.
    virtual void printForm(const QImage& clientArea) = 0;
};

class ProgramEndPort {
public:
    virtual ~ProgramEndPort() = default;
    // Ends the program at once: every window goes and no further handler runs.
    virtual void end() = 0;
};

}  // namespace lumbra
