#include "runtime/QtPrinter.h"

#include <cups/ipp.h>
#include <dlfcn.h>

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "runtime/RuntimeError.h"
#include "runtime/Twips.h"

namespace lumbra {
namespace {

// Screen pixels an inch at 15 twips a pixel: the size a window has on the screen is its size on paper.
constexpr double kPixelsPerInch = 1440.0 / kTwipsPerPixel;

// CUPS's answer to this thread's last request. libcups is not linked into the program: it and the twenty
// libraries it brings would load at every start for this one call. Qt's print plugin loads it to print,
// so by the time a job has gone it is there, and the same library answers. Without it no request went to
// CUPS, and none failed.
ipp_status_t lastCupsStatus() {
    void* cups = ::dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (cups == nullptr) return IPP_STATUS_OK;
    using LastError = ipp_status_t (*)();
    const auto lastError = reinterpret_cast<LastError>(::dlsym(cups, "cupsLastError"));
    const ipp_status_t status = lastError != nullptr ? lastError() : IPP_STATUS_OK;
    ::dlclose(cups);
    return status;
}

}  // namespace

void QtPrinter::printForm(const QImage& clientArea) {
    // CUPS names the default printer; without one, or with CUPS not answering, there is none.
    const QPrinterInfo destination = QPrinterInfo::defaultPrinter();
    if (destination.isNull()) raiseError(kPrinterError);
    QPrinter printer(destination, QPrinter::HighResolution);
    // A queue that does not say it prints in colour would otherwise get the window in grey.
    printer.setColorMode(QPrinter::Color);
    QPainter painter;
    if (!painter.begin(&printer)) raiseError(kPrinterError);
    // The window's text and edges stay as sharp on paper as on the screen, not smudged by JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    // The painter starts at the top left of the printable area.
    const double scale = printer.resolution() / kPixelsPerInch;
    painter.drawImage(QRectF(0, 0, clientArea.width() * scale, clientArea.height() * scale), clientArea);
    if (!painter.end()) raiseError(kPrinterError);
    // Qt hands the job to CUPS as the painting ends and keeps CUPS's answer to itself; libcups keeps the
    // answer to the last request of this thread, and that request was the job's.
    if (lastCupsStatus() > IPP_STATUS_OK_EVENTS_COMPLETE) raiseError(kPrinterError);
}

}  // namespace lumbra
