#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "runtime/Colour.h"

namespace lumbra {

// One entry of a file dialog's type list: what the user reads, and the patterns it stands for, written
// the program's way ("*.*" is every file).
struct FileFilterPair {
    QString description;
    QStringList patterns;

    friend bool operator==(const FileFilterPair&, const FileFilterPair&) = default;
};

struct FileDialogRequest {
    QString title;
    std::vector<FileFilterPair> filters;
    int selectedFilter = 0;  // index into filters
    QString fileName;        // what the name field starts with
    bool mustExist = false;  // only an existing file may be chosen
};

// The desktop's modal file and colour dialogs. Each returns what the user chose, or nothing for Cancel;
// a dialog that cannot be shown throws RuntimeError.
class DialogPort {
public:
    virtual ~DialogPort() = default;
    virtual std::optional<QString> chooseFileToOpen(const FileDialogRequest& request) = 0;
    // Any name is accepted, an existing file without a question; the name comes back as typed, with no
    // extension added.
    virtual std::optional<QString> chooseFileToSave(const FileDialogRequest& request) = 0;
    // An empty title leaves the dialog its own. System colours are never passed.
    virtual std::optional<Colour> chooseColour(Colour initial, const QString& title) = 0;
};

}  // namespace lumbra
