#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>

#include "Patience.h"

namespace lumbra {

// Runs `interact` on the modal dialog that the code under test opens next, once it is up and active, while
// the call that opened it waits in the dialog's own event loop. Whatever `interact` did (a failed ASSERT
// returns from it early), a dialog still open afterwards is closed, so that no test hangs on it. ran() tells
// afterwards whether a modal dialog of that type came up at all.
template <class Dialog>
class OnModal {
public:
    explicit OnModal(std::function<void(Dialog&)> interact) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this, interact = std::move(interact)] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            ran_ = true;
            // The offscreen platform has no window manager to give a new window the focus.
            dialog->activateWindow();
            if (QTest::qWaitForWindowActive(dialog, kPatienceMs)) interact(*dialog);
            if (QApplication::activeModalWidget() == dialog) dialog->done(0);
        });
        timer_.start(0);
    }

    bool ran() const { return ran_; }

private:
    QTimer timer_;  // stopped when this goes, so it never fires into a later test
    bool ran_ = false;
};

}  // namespace lumbra
