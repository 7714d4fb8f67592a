#pragma once

#include <fstream>
#include <string>

namespace lumbra {

// A field of the process's status, in kilobytes: "VmRSS:" now, "VmHWM:" at its peak since the peak was
// last reset.
inline long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return -1;
}

// The peak starts again from what the process holds now.
inline void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace lumbra
