#pragma once

#include <QWidget>

#include "runtime/Ports.h"

namespace lumbra {

// PrintForm: the image of a window's client area, as the screen shows it, on the default printer. The
// pointer shows that the program is busy while the printer works, which can take a while. Throws what
// the printer port throws.
void printForm(PrinterPort& printer, QWidget& clientArea);

// The message for error 482, a printer that is missing or failing.
void showPrinterErrorMessage(MessageBoxPort& messages);

}  // namespace lumbra
