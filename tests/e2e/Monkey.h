#pragma once

#include <QStringList>
#include <random>

#include "MainWindowLayout.h"

namespace lumbra::e2e {

// Random real input for the main window, as xdotool commands, drawn from a seeded generator so that a
// run can be repeated exactly.
//
// The input comes in two kinds. A batch is clicks, drags, wheel turns and keys on the window's own
// controls (the tools, the canvas and its frame, the scroll bars) and the shortcuts that open no window
// (widths, invert, undo and redo, erase, new, copy and paste): sent together, it can put up no window
// that the rest of the batch would then fall into. A window command is one that opens a window (the
// file dialogs, the colour dialog, the About box, the question before quitting, printing, a menu of the
// menu bar); the test sends it alone and answers what it opens before anything else is sent.
class Monkey {
public:
    enum class WindowCommand { About, Quit, Open, PasteFrom, SaveAs, Colours, Print, MenuBar };
    static constexpr std::size_t kWindowCommandCount = 8;

    struct Batch {
        QStringList arguments;  // for one run of xdotool
        int events = 0;         // X input events: each motion, button or key press or release
    };

    Monkey(unsigned seed, const MainWindowLayout& layout) : random_(seed), layout_(layout) {}

    // About `events` events of the first kind, ending with every menu closed.
    Batch batch(int events);
    WindowCommand windowCommand();
    // A point on the menu bar, left of where its last title can end.
    QPoint onMenuBar();
    // A name for a file dialog: a plain name, never a path, so that it stays in the dialog's folder.
    QString plainFileName();
    bool oneIn(int n) { return std::uniform_int_distribution<int>(1, n)(random_) == 1; }

private:
    int between(int first, int last) { return std::uniform_int_distribution<int>(first, last)(random_); }
    template <typename T, std::size_t N>
    const T& anyOf(const T (&choices)[N]) {
        return choices[std::size_t(between(0, int(N) - 1))];
    }
    QPoint anywhereIn(const QRect& rect);
    QPoint onAControl();

    void moveTo(Batch& batch, QPoint at);
    void click(Batch& batch);
    void drag(Batch& batch);
    void key(Batch& batch);

    std::mt19937 random_;
    MainWindowLayout layout_;
};

}  // namespace lumbra::e2e
