#pragma once

#include <QString>
#include <vector>

#include "runtime/DialogPort.h"

namespace lumbra {

// Reads a dialog's Filter text: "description|patterns|description|patterns...", several patterns in one
// pair joined by ";". An empty text has no pairs; an odd number of parts raises the invalid property
// value error.
std::vector<FileFilterPair> parseDialogFilter(const QString& filter);

}  // namespace lumbra
