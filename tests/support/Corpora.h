#pragma once

#include <cstdlib>
#include <string_view>

namespace lumbra {

// Whether the public corpora beside the project must be there: CI has them (CI=true, or
// LUMBRA_REQUIRE_CORPORA set to anything but 0), so there a missing corpus fails instead of skipping.
inline bool corporaRequired() {
    const char* required = std::getenv("LUMBRA_REQUIRE_CORPORA");
    const char* ci = std::getenv("CI");
    return (required != nullptr && *required != '\0' && std::string_view(required) != "0") ||
           (ci != nullptr && std::string_view(ci) == "true");
}

}  // namespace lumbra
