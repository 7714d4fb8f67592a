#include "formats/Adler32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace lumbra {
namespace {

// zlib's own sum is the reference: lengths about the sixteen-byte steps and the blocks of 5552 bytes
// between reductions, from several sums carried on, over bytes of every value and over all ones, the
// largest sums.
TEST(Adler32Test, SumsAsZlibDoes) {
    std::vector<std::uint8_t> varied(40000), ones(40000, 0xFF);
    std::uint32_t state = 7;
    for (std::uint8_t& byte : varied) byte = std::uint8_t((state = state * 1103515245u + 12345u) >> 24);
    for (const auto* bytes : {&varied, &ones})
        for (const std::size_t count : {0, 1, 15, 16, 17, 5551, 5552, 5553, 5568, 11104, 11105, 39997})
            for (const std::uint32_t start : {1u, 0xFFF0FFF0u, 0x0001FFF0u}) {
                SCOPED_TRACE(testing::Message() << count << " bytes from " << start);
                EXPECT_EQ(adler32Of(start, bytes->data() + 3, count),
                          std::uint32_t(adler32_z(start, bytes->data() + 3, count)));
            }
}

}  // namespace
}  // namespace lumbra
