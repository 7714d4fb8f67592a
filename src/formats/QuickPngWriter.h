#pragma once

#include <QByteArray>
#include <atomic>

#include "formats/PngEncoder.h"

namespace lumbra {

// A PNG file of the pixels made for speed rather than size, for a picture that another program is waiting
// for: kQuickPng, on up to `threads` threads. Empty for an empty image, once `cancelled` turns true, or when
// there is no memory for it.
QByteArray encodePngQuickly(const PixelRows& rows, int threads, const std::atomic<bool>& cancelled);

}  // namespace lumbra
