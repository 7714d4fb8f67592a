#pragma once

#include <QByteArray>
#include <cstdint>
#include <span>

namespace lumbra {

// The bytes of a picture file held by Qt, as our readers take them: a view, valid while `bytes` lives
// unchanged.
inline std::span<const std::uint8_t> bytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

}  // namespace lumbra
