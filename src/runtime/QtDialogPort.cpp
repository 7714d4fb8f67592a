#include "runtime/QtDialogPort.h"

#include <sys/stat.h>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>

#include "runtime/SystemPath.h"

namespace lumbra {
namespace {

QString qtPattern(const QString& pattern) {
    // The desktop's "*.*" also takes names without a dot; Qt's wildcard would demand the dot.
    return pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
}

// Whether the name stands for a file that is there, not a folder.
bool namesAFile(const QString& path) {
    struct stat info {};
    return ::stat(pathToSystem(path).constData(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// Qt's dialog lists a name whose bytes are not UTF-8 with U+FFFD for those bytes, and then finds no file
// of that name: it would refuse the listed file as missing. Such a name is taken when the file it stands
// for is there (see pathFromQt); Qt's own checks, which would look for the wrong name, are passed over.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList chosen = selectedFiles();
        const bool listedWithReplacements = fileMode() == ExistingFile && chosen.size() == 1 &&
                                            !QFileInfo::exists(chosen.first()) &&
                                            namesAFile(pathFromQt(chosen.first()));
        if (listedWithReplacements)
            QDialog::accept();
        else
            QFileDialog::accept();
    }
};

std::optional<QString> runFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode acceptMode,
                                     QFileDialog::FileMode fileMode) {
    FileDialog dialog(QApplication::activeWindow());
    // The type list shows each description as the program wrote it; the patterns stay out of sight.
    // Replacing a file is never questioned, and no default suffix is set, so a name stays as typed.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails |
                      QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(acceptMode);
    dialog.setFileMode(fileMode);
    if (!request.title.isEmpty()) dialog.setWindowTitle(request.title);

    QStringList nameFilters;
    for (const FileFilterPair& pair : request.filters) nameFilters << qtNameFilter(pair);
    if (!nameFilters.isEmpty()) {
        dialog.setNameFilters(nameFilters);
        if (request.selectedFilter >= 0 && request.selectedFilter < nameFilters.size())
            dialog.selectNameFilter(nameFilters[request.selectedFilter]);
    }
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);

    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return pathFromQt(chosen.first());
}

}  // namespace

QString qtNameFilter(const FileFilterPair& pair) {
    QStringList patterns;
    for (const QString& pattern : pair.patterns) patterns << qtPattern(pattern);
    return QStringLiteral("%1 (%2)").arg(pair.description, patterns.join(u' '));
}

std::optional<QString> QtDialogPort::chooseFileToOpen(const FileDialogRequest& request) {
    return runFileDialog(request, QFileDialog::AcceptOpen,
                         request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
}

std::optional<QString> QtDialogPort::chooseFileToSave(const FileDialogRequest& request) {
    return runFileDialog(request, QFileDialog::AcceptSave, QFileDialog::AnyFile);
}

std::optional<Colour> QtDialogPort::chooseColour(Colour initial, const QString& title) {
    QColorDialog dialog(QApplication::activeWindow());
    dialog.setOptions(QColorDialog::DontUseNativeDialog);
    dialog.setCurrentColor(QColor(QRgb(initial.toPixel())));
    if (!title.isEmpty()) dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return Colour::fromPixel(dialog.selectedColor().rgb());
}

}  // namespace lumbra
