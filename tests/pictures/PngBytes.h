#pragma once

#include <QByteArray>
#include <cstdint>

namespace lumbra {

inline void putBigEndian32(QByteArray& bytes, qsizetype at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (24 - 8 * i));
}

// The check sum a PNG chunk ends with, over its type and data.
inline std::uint32_t crc32(const QByteArray& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= std::uint8_t(byte);
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? 0xEDB88320u : 0u);
    }
    return ~crc;
}

// A whole chunk: length, type, data, check sum.
inline QByteArray pngChunk(const char (&type)[5], const QByteArray& data) {
    QByteArray chunk(4, '\0');
    putBigEndian32(chunk, 0, std::uint32_t(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    chunk += typed + QByteArray(4, '\0');
    putBigEndian32(chunk, chunk.size() - 4, crc32(typed));
    return chunk;
}

inline const QByteArray kPngSignature("\x89PNG\r\n\x1A\n", 8);

}  // namespace lumbra
