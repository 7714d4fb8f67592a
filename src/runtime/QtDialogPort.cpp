#include "runtime/QtDialogPort.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>

#include "runtime/SystemPath.h"

namespace lumbra {
namespace {

QString qtPattern(const QString& pattern) {
    // The desktop's "*.*" also takes names without a dot; Qt's wildcard would demand the dot.
    return pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
}

std::optional<QString> runFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode acceptMode,
                                     QFileDialog::FileMode fileMode) {
    QFileDialog dialog(QApplication::activeWindow());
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
