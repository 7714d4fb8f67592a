#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace lumbra {

// The busy cursor over every window of the program for as long as one of these lives, and the cursor
// as it was again however the work it covers ends, a failure included. The wait cursor is for work that
// holds the window; the busy one, an arrow with a watch, for work the window goes on answering through.
class BusyCursor {
public:
    explicit BusyCursor(Qt::CursorShape shape = Qt::WaitCursor) {
        QGuiApplication::setOverrideCursor(QCursor(shape));
    }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace lumbra
