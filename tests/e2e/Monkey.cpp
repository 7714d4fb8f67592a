#include "Monkey.h"

namespace lumbra::e2e {
namespace {

// The window's parts in its client area's pixels, beside those MainWindowLayout names.
constexpr QRect kClientArea{QPoint(0, 0), MainWindowLayout::kClientArea};
constexpr QRect kCanvasFrame{88, 8, 361, 369};
constexpr QRect kCanvas{MainWindowLayout::kCanvasInClientArea, MainWindowLayout::kCanvasDrawingArea};
constexpr int kToolCount = 8;
constexpr int kBarThickness = 17;

// Keys whose commands open no window; with a tool button or a bar focused, the arrows, space and Tab
// reach those too. Alt, Return, Escape, F1, F4 and letters stay out: they open, answer or close windows.
constexpr const char* kQuietKeys[] = {
    "ctrl+F1", "ctrl+F2",  "ctrl+F3", "ctrl+F4", "ctrl+F5",      "ctrl+F6", "ctrl+F7", "ctrl+F8",
    "ctrl+F9", "ctrl+F11", "ctrl+i",  "ctrl+z",  "ctrl+shift+z", "ctrl+y",  "Delete",  "ctrl+b",
    "ctrl+n",  "ctrl+c",   "ctrl+v",  "Tab",     "shift+Tab",    "Left",    "Right",   "Up",
    "Down",    "Prior",    "Next",    "Home",    "End",          "space",
};

constexpr Monkey::WindowCommand kWindowCommands[] = {
    Monkey::WindowCommand::About,     Monkey::WindowCommand::Quit,    Monkey::WindowCommand::Open,
    Monkey::WindowCommand::PasteFrom, Monkey::WindowCommand::SaveAs,  Monkey::WindowCommand::Colours,
    Monkey::WindowCommand::Print,     Monkey::WindowCommand::MenuBar,
};

constexpr const char* kExtensions[] = {".bmp", ".dib", ".rle", ".jpg", ".png", ".txt", ""};

int keysIn(const QString& chord) { return int(chord.count(QLatin1Char('+'))) + 1; }

}  // namespace

QPoint Monkey::anywhereIn(const QRect& rect) {
    return layout_.inClientArea({between(rect.left(), rect.right()), between(rect.top(), rect.bottom())});
}

// Most of all the canvas, where the tools draw; then the buttons, the bars and their arrows, the frame
// and anywhere else in the client area.
QPoint Monkey::onAControl() {
    switch (between(0, 9)) {
        case 0:
        case 1:
            return layout_.toolButton(between(1, kToolCount)) +
                   QPoint(between(-14, 14), between(-14, 14)) * layout_.scale;
        case 2:
            return anywhereIn(MainWindowLayout::kVerticalBar);
        case 3:
            return anywhereIn(MainWindowLayout::kHorizontalBar);
        case 4: {
            // The arrows at the ends of the bars.
            const QRect vertical = MainWindowLayout::kVerticalBar,
                        horizontal = MainWindowLayout::kHorizontalBar;
            const QRect arrows[] = {
                {vertical.topLeft(), QSize(kBarThickness, kBarThickness)},
                {vertical.left(), vertical.bottom() - kBarThickness, kBarThickness, kBarThickness},
                {horizontal.topLeft(), QSize(kBarThickness, kBarThickness)},
                {horizontal.right() - kBarThickness, horizontal.top(), kBarThickness, kBarThickness},
            };
            return anywhereIn(anyOf(arrows));
        }
        case 5:
            return anywhereIn(kCanvasFrame);
        case 6:
            return anywhereIn(kClientArea);
        default:
            return anywhereIn(kCanvas);
    }
}

void Monkey::moveTo(Batch& batch, QPoint at) {
    batch.arguments << "mousemove" << QString::number(at.x()) << QString::number(at.y());
    batch.events += 1;
}

void Monkey::click(Batch& batch) {
    const QPoint at = onAControl();
    moveTo(batch, at);
    // The left button anywhere; the others, and the wheel, where they may mean something.
    int button = 1;
    if (oneIn(6)) button = anyOf({2, 3, 4, 5});
    const int repeat = oneIn(8) ? 2 : 1;
    batch.arguments << "click"
                    << "--repeat" << QString::number(repeat) << "--delay"
                    << "1" << QString::number(button);
    batch.events += 2 * repeat;
}

void Monkey::drag(Batch& batch) {
    moveTo(batch, onAControl());
    const QString button = oneIn(8) ? QStringLiteral("3") : QStringLiteral("1");
    batch.arguments << "mousedown" << button;
    batch.events += 1;
    for (int moves = between(1, 6); moves > 0; --moves)
        moveTo(batch, oneIn(3) ? onAControl() : anywhereIn(kCanvas));
    batch.arguments << "mouseup" << button;
    batch.events += 1;
}

void Monkey::key(Batch& batch) {
    const QString chord = QString::fromLatin1(anyOf(kQuietKeys));
    batch.arguments << "key" << chord;
    batch.events += 2 * keysIn(chord);
}

Monkey::Batch Monkey::batch(int events) {
    Batch batch;
    while (batch.events < events - 2) {
        switch (between(0, 9)) {
            case 0:
            case 1:
            case 2:
                click(batch);
                break;
            case 3:
            case 4:
            case 5:
                drag(batch);
                break;
            case 6:
                moveTo(batch, onAControl());
                break;
            default:
                key(batch);
                break;
        }
    }
    // A right click on a bar opens its menu, which would take the next command's keys: Escape closes it,
    // and does nothing in the main window itself.
    batch.arguments << "key"
                    << "Escape";
    batch.events += 2;
    return batch;
}

Monkey::WindowCommand Monkey::windowCommand() { return anyOf(kWindowCommands); }

QPoint Monkey::onMenuBar() {
    // The bar is the strip just above the client area; its four titles take well under 250 pixels.
    return layout_.inClientArea({between(2, 250), -between(4, 14)});
}

QString Monkey::plainFileName() {
    return QStringLiteral("m%1%2").arg(between(0, 20)).arg(QString::fromLatin1(anyOf(kExtensions)));
}

}  // namespace lumbra::e2e
