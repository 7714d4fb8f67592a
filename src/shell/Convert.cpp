#include "shell/Convert.h"

#include "canvas/PictureBox.h"
#include "pictures/PictureLoader.h"
#include "pictures/PictureSaver.h"
#include "runtime/ErrorModes.h"
#include "runtime/SystemPath.h"

namespace lumbra {
namespace {

// Runs one step; on failure writes the line for `file` and says so.
template <class Step>
bool succeeds(Step&& step, const QString& file, QTextStream& errors) {
    RuntimeError failure{0};
    if (runCatching(std::forward<Step>(step), failure)) return true;
    errors << "lumbra: " << displayedPath(file) << ": error " << failure.number << ": "
           << QString::fromStdString(errorDescription(failure.number));
    if (!failure.reason.empty()) errors << " (" << QString::fromStdString(failure.reason) << ")";
    errors << Qt::endl;
    return false;
}

}  // namespace

int convertPicture(const QString& input, const QString& output, QTextStream& errors) {
    // The canvas as the window has it, never shown: the same picture rules, the same background.
    PictureBox canvas;
    if (!succeeds([&] { canvas.setPicture(loadPicture(input)); }, input, errors)) return 1;
    if (!succeeds([&] { savePicture(output, canvas.image()); }, output, errors)) return 1;
    return 0;
}

}  // namespace lumbra
