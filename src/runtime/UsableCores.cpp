/*
 * Counts the processors open to the calling thread.
 */
#include "runtime/UsableCores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace lumbra {

int usableCores() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (::sched_getaffinity(0, sizeof mask, &mask) == 0) return std::max(1, CPU_COUNT(&mask));
    // hardware_concurrency() may return 0 when the count is unknown, hence the floor.
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace lumbra
