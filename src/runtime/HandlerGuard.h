#pragma once

#include <QString>
#include <functional>

#include "runtime/Ports.h"

namespace lumbra {

// Every event handler is entered through the guard. An error that leaves a handler is shown with the
// runtime's message (its number and description) and the program goes on: nothing drawn is lost and
// Qt never sees an exception.
class HandlerGuard {
public:
    using TitleSource = std::function<QString()>;

    HandlerGuard(MessageBoxPort& messages, TitleSource title)
        : messages_(messages), title_(std::move(title)) {}

    void run(const std::function<void()>& handler);

    static QString messageFor(int number);

private:
    MessageBoxPort& messages_;
    TitleSource title_;
};

}  // namespace lumbra
