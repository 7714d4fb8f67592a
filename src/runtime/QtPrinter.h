#pragma once

#include "runtime/Ports.h"

namespace lumbra {

// The desktop's default printer, through Qt's print support and CUPS.
class QtPrinter : public PrinterPort {
public:
    void printForm(const QImage& clientArea) override;
};

}  // namespace lumbra
