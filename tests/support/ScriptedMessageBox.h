#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "runtime/MessageBoxCodes.h"
#include "runtime/Ports.h"

namespace lumbra {

// Records every box it is asked to show and answers from a queue (OK when the queue is empty).
class ScriptedMessageBox : public MessageBoxPort {
public:
    struct Call {
        QString prompt;
        int buttons;
        QString title;
    };

    int show(const QString& prompt, int buttons, const QString& title) override {
        calls.push_back({prompt, buttons, title});
        if (whileShown) whileShown();
        if (answers.empty()) return msgbox::kOk;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<Call> calls;
    std::deque<int> answers;
    // Runs while a box is up, to see what the program had done by then.
    std::function<void()> whileShown;
};

}  // namespace lumbra
