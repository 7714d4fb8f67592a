#pragma once

namespace lumbra {

// How many processors this process may run on: those of its affinity mask (taskset, a container's CPU
// set), at least one. The count of the machine's processors would overcommit a process held to a few.
int usableCores();

}  // namespace lumbra
