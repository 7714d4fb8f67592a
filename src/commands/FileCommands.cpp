/*
 * Holds what the file commands have in common around a CommonDialog: configureFileDialog()
 * prepares it before it is shown, and the caption and message functions read the chosen name back
 * from it afterwards.
 */
#include "commands/FileCommands.h"

#include "runtime/MessageBoxCodes.h"
#include "runtime/SystemPath.h"

namespace lumbra {

// The order of the pairs matters, since configureFileDialog() preselects the first: here the one
// that joins several picture types.
const QString kOpenFilter = QStringLiteral(
    "Archivos gráficos|*.bmp;*.ico;*.dib;*.wmf*;*.jpg;*.gif|Mapa de Bits|*.bmp|Meta Archivo|*.wmf|"
    "Mapa de Bits Independiente|*.dib|Imagen Codificada|*.rle|Imagen Jpg|*.jpg|Imagen Gif|*.gif|"
    "Todos los ficheros (*.*)|*.*");
const QString kPasteFromFilter = QStringLiteral(
    "Archivos gráficos|*.bmp;*.dib;*.wmf*;*.jpg;*.gif|Mapa de Bits|*.bmp|Meta Archivo|*.wmf|"
    "Mapa de Bits Independiente|*.dib|Imagen Codificada|*.rle|Imagen Jpg|*.jpg|Imagen Gif|*.gif|"
    "Todos los ficheros (*.*)|*.*");
const QString kSaveFilter = QStringLiteral(
    "Mapa de Bits|*.bmp|Mapa de Bits Independiente|*.dib|Imagen Codificada|*.rle|"
    "Todos los ficheros (*.*)|*.*");

void configureFileDialog(CommonDialog& dialog, const QString& filter) {
    dialog.setFilterIndex(1);
    dialog.setFilter(filter);
    dialog.setFlags(CommonDialog::kFileMustExist | CommonDialog::kHideReadOnly);
    // Cancel then leaves setAction() as an error, so statements after it in the same block run
    // only when a file was chosen.
    dialog.setCancelError(true);
    // The dialog object keeps the name from its last use, which would otherwise fill the name
    // field again.
    dialog.setFileName(QString());
}

void applyCaptionRule(ResumeNext& next, QWidget& window, AppTitle& app, const CommonDialog& dialog) {
    // The title and the caption run through separate next() calls, so a failure in this one does
    // not keep the application title from being set.
    next([&] { window.setWindowTitle(QStringLiteral("Lumbra - ") + displayedPath(dialog.fileTitle())); });
    next([&] { app.setTitle(QStringLiteral("Lumbra - ") + displayedPath(dialog.fileTitle())); });
}

void showInvalidPictureMessage(MessageBoxPort& messages) {
    messages.show(QStringLiteral("Imagen inválida, deben ser formatos de imagen Bmp, Wmf, Ico o Dib (Mapa de "
                                 "Bits independiente) y Rle (Imagen codificada), o archivo equívoco"),
                  msgbox::kOkOnly | msgbox::kExclamation, QStringLiteral("Imagen Inválida"));
}

bool isFileFailure(const RuntimeError& failure) {
    return failure.number == kFileNotFound || failure.number == kPathFileAccessError ||
           failure.number == kOutOfMemory;
}

void showFileFailureMessage(MessageBoxPort& messages, const CommonDialog& dialog, const RuntimeError& failure,
                            bool writing) {
    // The failure's own reason is preferred; the general description for its number stands in when
    // that is empty.
    const std::string& reason = failure.reason.empty() ? errorDescription(failure.number) : failure.reason;
    const QString prompt = writing ? QStringLiteral("No se ha podido guardar «%1»:\n\n%2.")
                                   : QStringLiteral("No se ha podido abrir «%1»:\n\n%2.");
    // Both values go into one arg() call, which replaces them together: with chained calls, a file
    // name containing "%2" would have the reason put inside it.
    messages.show(prompt.arg(displayedPath(dialog.fileName()), QString::fromStdString(reason)),
                  msgbox::kOkOnly | msgbox::kExclamation, dialog.dialogTitle());
}

}  // namespace lumbra
