/*
 * Grabs the widget's image and hands it to the printer port, and words the message for a printer
 * error.
 */
#include "commands/WindowPrint.h"

#include "runtime/BusyCursor.h"
#include "runtime/MessageBoxCodes.h"

namespace lumbra {

void printForm(PrinterPort& printer, QWidget& clientArea) {
    const QImage image = clientArea.grab().toImage();
    // Lives until the function returns or the port throws, so the pointer is restored either way.
    const BusyCursor busy;
    printer.printForm(image);
}

void showPrinterErrorMessage(MessageBoxPort& messages) {
    messages.show(QStringLiteral("Hay un problema con su impresora, o no está conectada"),
                  msgbox::kOkOnly | msgbox::kExclamation, QStringLiteral("Error de impresión"));
}

}  // namespace lumbra
