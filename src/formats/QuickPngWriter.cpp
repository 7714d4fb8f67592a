#include "formats/QuickPngWriter.h"

#include <new>

namespace lumbra {

QByteArray encodePngQuickly(const PixelRows& rows, int threads, const std::atomic<bool>& cancelled) {
    if (rows.width <= 0 || rows.height <= 0) return {};
    QByteArray file;
    try {
        // A photo's filtered rows deflate to about half their size at this level: room for that at once.
        file.reserve(qsizetype(std::size_t(rows.height) * std::size_t(rows.width) * 3 / 2));
        const auto append = [&file](std::span<const std::uint8_t> bytes) {
            file.append(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        };
        if (!encodePng(rows, kQuickPng, threads, append, cancelled)) return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
    return file;
}

}  // namespace lumbra
