#pragma once

#include <QString>

#include "runtime/DialogPort.h"

namespace lumbra {

// Qt's own dialogs, not the desktop's native ones, so they look and filter alike everywhere. Their
// texts follow the Qt translation that main() installs.
class QtDialogPort : public DialogPort {
public:
    std::optional<QString> chooseFileToOpen(const FileDialogRequest& request) override;
    std::optional<QString> chooseFileToSave(const FileDialogRequest& request) override;
    std::optional<Colour> chooseColour(Colour initial, const QString& title) override;
};

// The entry of QFileDialog's type list for a pair: "description (patterns)", patterns in Qt's wildcard.
QString qtNameFilter(const FileFilterPair& pair);

}  // namespace lumbra
