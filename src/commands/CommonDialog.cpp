/*
 * A command sets the properties and calls setAction(), which packs them into a request, waits for
 * the port's dialog and stores the answer. An empty answer means Cancel and leaves the stored file
 * or colour untouched.
 */
#include "commands/CommonDialog.h"

#include "commands/DialogFilter.h"
#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"

namespace lumbra {

void CommonDialog::setFilterIndex(int index) { filterIndex_ = toInt16(index); }

void CommonDialog::setFilter(const QString& filter) {
    // Parsing comes first: if it raises, neither the text nor the pairs have changed.
    filterPairs_ = parseDialogFilter(filter);
    filter_ = filter;
}

void CommonDialog::setAction(int action) {
    switch (action) {
        case Open:
            takeFile(port_.chooseFileToOpen(fileRequest()));
            return;
        case Save:
            takeFile(port_.chooseFileToSave(fileRequest()));
            return;
        case ChooseColor:
            takeColour(port_.chooseColour(colour_, dialogTitle_));
            return;
        default:
            raiseError(kInvalidPropertyValue);
    }
}

FileDialogRequest CommonDialog::fileRequest() const {
    const int pairs = int(filterPairs_.size());
    // Turns the 1-based index into a 0-based one: 3 of 8 pairs gives 2, while 0 or 9 gives 0.
    const int selected = filterIndex_ >= 1 && filterIndex_ <= pairs ? filterIndex_ - 1 : 0;
    return {dialogTitle_, filterPairs_, selected, fileName_, (flags_ & kFileMustExist) != 0};
}

void CommonDialog::takeFile(const std::optional<QString>& chosen) {
    if (!chosen) {
        cancelled();
        return;
    }
    acceptFile(*chosen);
}

// Without a slash lastIndexOf() gives -1, so the title starts at 0 and is the whole path;
// "/a/b.bmp" gives "b.bmp".
void CommonDialog::acceptFile(const QString& path) {
    fileName_ = path;
    // The name as it is, its bytes that are not UTF-8 included, not as QFileInfo would read it.
    fileTitle_ = path.mid(path.lastIndexOf(u'/') + 1);
}

void CommonDialog::takeColour(const std::optional<Colour>& chosen) {
    if (!chosen) {
        cancelled();
        return;
    }
    colour_ = *chosen;
}

void CommonDialog::cancelled() const {
    if (cancelError_) raiseError(kDialogCancelled);
}

}  // namespace lumbra
