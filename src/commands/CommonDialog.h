#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/Colour.h"
#include "runtime/DialogPort.h"

namespace lumbra {

// The common dialog control the commands were written against: they set its properties, write Action
// to show the open, save or colour dialog, and read the result back from its properties.
class CommonDialog {
public:
    enum Action : int { Open = 1, Save = 2, ChooseColor = 3 };
    // Flags bits that the file dialogs honour. Qt's dialog has no read-only box, so it is always hidden.
    static constexpr std::int32_t kHideReadOnly = 0x4;
    static constexpr std::int32_t kFileMustExist = 0x1000;

    explicit CommonDialog(DialogPort& port) : port_(port) {}

    void setDialogTitle(const QString& title) { dialogTitle_ = title; }
    QString dialogTitle() const { return dialogTitle_; }

    // 1-based; an index outside the pairs preselects the first. Outside 16 bits: overflow.
    void setFilterIndex(int index);
    int filterIndex() const { return filterIndex_; }

    // Raises the invalid property value error for a malformed text and keeps the old one.
    void setFilter(const QString& filter);
    QString filter() const { return filter_; }

    void setFlags(std::int32_t flags) { flags_ = flags; }
    std::int32_t flags() const { return flags_; }

    // With it, Cancel raises the dialog-cancelled error; without it Cancel returns and changes nothing.
    void setCancelError(bool cancelError) { cancelError_ = cancelError; }
    bool cancelError() const { return cancelError_; }

    // What the name field starts with; after a choice, the chosen file's full path. A name holds the
    // bytes that are not UTF-8 as pathFromSystem() does.
    void setFileName(const QString& fileName) { fileName_ = fileName; }
    QString fileName() const { return fileName_; }
    // The chosen file's name without its folder, its bytes kept the same way.
    QString fileTitle() const { return fileTitle_; }
    // Takes a file chosen outside the dialog, named on the command line or dropped on the window, as
    // though the dialog had returned it.
    void acceptFile(const QString& path);

    void setColor(Colour colour) { colour_ = colour; }
    Colour color() const { return colour_; }

    // Shows the dialog and returns when the user has closed it. Any other value: invalid property value.
    void setAction(int action);

private:
    FileDialogRequest fileRequest() const;
    void takeFile(const std::optional<QString>& chosen);
    void takeColour(const std::optional<Colour>& chosen);
    void cancelled() const;

    DialogPort& port_;
    QString dialogTitle_;
    std::int16_t filterIndex_ = 0;
    QString filter_;
    std::vector<FileFilterPair> filterPairs_;
    std::int32_t flags_ = 0;
    bool cancelError_ = false;
    QString fileName_;
    QString fileTitle_;
    Colour colour_;
};

}  // namespace lumbra
