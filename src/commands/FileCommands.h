#pragma once

#include <QString>
#include <QWidget>
#include <string>

#include "commands/CommonDialog.h"
#include "runtime/AppTitle.h"
#include "runtime/ErrorModes.h"
#include "runtime/Ports.h"

namespace lumbra {

// What the open, paste-from and save-as commands share: their dialogs' filters and set-up, the Caption
// rule, and the messages they show.

extern const QString kOpenFilter;
extern const QString kPasteFromFilter;
extern const QString kSaveFilter;

// Readies a file dialog for one use: the first pair preselected, the filter, only existing files with no
// read-only box (4100), Cancel raising its error, and an empty name field.
void configureFileDialog(CommonDialog& dialog, const QString& filter);

// After a file command got a file from its dialog, the window's caption and then the application title
// become "Lumbra - " and the file's name, each in a statement of its own.
void applyCaptionRule(ResumeNext& next, QWidget& window, AppTitle& app, const CommonDialog& dialog);

// The message for a file that is not a picture, or not one of ours.
void showInvalidPictureMessage(MessageBoxPort& messages);

// Whether a failed load is one the user must be told of by name: a file that could not be read or a
// picture too large to hold (a refused picture has a message of its own).
bool isFileFailure(const RuntimeError& failure);

// The message for a file that could not be read or written, naming the file and the reason, under the
// title of the dialog that chose it.
void showFileFailureMessage(MessageBoxPort& messages, const CommonDialog& dialog, const RuntimeError& failure,
                            bool writing);

}  // namespace lumbra
