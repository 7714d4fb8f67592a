#pragma once

#include <stdexcept>
#include <string>

namespace lumbra {

// A codec's refusal of bytes that are not a picture of its format or that contradict themselves, with a
// short reason naming what was wrong, in Spanish like every other reason the program gives. Codecs know no
// error numbers: the picture files above them turn this into the invalid-picture error, reason and all.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& reason) : std::runtime_error(reason) {}
    std::string reason() const { return what(); }
};

[[noreturn]] inline void refusePicture(const std::string& reason) { throw FormatError(reason); }

}  // namespace lumbra
