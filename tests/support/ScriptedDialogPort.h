#pragma once

#include <QString>
#include <deque>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

#include "runtime/Colour.h"
#include "runtime/DialogPort.h"
#include "runtime/RuntimeError.h"

namespace lumbra {

// Records every dialog it is asked to show and answers from a queue filled in advance: a path for a file
// dialog, a colour for the colour dialog, Cancel, or an error to throw. An empty queue answers Cancel; an
// answer of the wrong kind is a fault in the test.
class ScriptedDialogPort : public DialogPort {
public:
    struct Cancel {};
    using Answer = std::variant<QString, Colour, Cancel, RuntimeError>;

    enum class FileDialog { Open, Save };
    struct FileCall {
        FileDialog dialog;
        FileDialogRequest request;
    };
    struct ColourCall {
        Colour initial;
        QString title;
    };

    std::optional<QString> chooseFileToOpen(const FileDialogRequest& request) override {
        fileCalls.push_back({FileDialog::Open, request});
        return next<QString>();
    }

    std::optional<QString> chooseFileToSave(const FileDialogRequest& request) override {
        fileCalls.push_back({FileDialog::Save, request});
        return next<QString>();
    }

    std::optional<Colour> chooseColour(Colour initial, const QString& title) override {
        colourCalls.push_back({initial, title});
        return next<Colour>();
    }

    std::deque<Answer> answers;
    std::vector<FileCall> fileCalls;
    std::vector<ColourCall> colourCalls;

private:
    template <class Chosen>
    std::optional<Chosen> next() {
        if (answers.empty()) return std::nullopt;
        const Answer answer = answers.front();
        answers.pop_front();
        if (const auto* error = std::get_if<RuntimeError>(&answer)) throw *error;
        if (std::holds_alternative<Cancel>(answer)) return std::nullopt;
        if (const auto* chosen = std::get_if<Chosen>(&answer)) return *chosen;
        throw std::logic_error("ScriptedDialogPort: the queued answer does not fit this dialog");
    }
};

}  // namespace lumbra
