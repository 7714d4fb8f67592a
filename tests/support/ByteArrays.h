#pragma once

#include <QByteArray>
#include <cstdint>
#include <span>

namespace lumbra {

// The bytes a test's writer made, as Qt and the picture loader take a file's bytes.
inline QByteArray byteArrayOf(std::span<const std::uint8_t> bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

}  // namespace lumbra
