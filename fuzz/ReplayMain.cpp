// Runs a fuzz target's entry point over files, without the fuzzer: its regression inputs and seeds in
// the ordinary test suite (under the sanitizers too, in that build), and a crash the fuzzer found
// replayed in a debugger. Each argument is a file or a folder, whose files are read in name order.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Only the targets that set something up once define it.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputsUnder(const fs::path& place) {
    std::vector<fs::path> inputs;
    if (fs::is_regular_file(place)) return {place};
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(place))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

void runOn(const fs::path& input) {
    std::ifstream file(input, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Named first, so that the input of a crash is the last line before its report.
    std::fprintf(stderr, "%s\n", input.c_str());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
    std::size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path place(argv[i]);
        if (!fs::exists(place)) {
            std::fprintf(stderr, "not there, skipped: %s\n", argv[i]);
            continue;
        }
        for (const fs::path& input : inputsUnder(place)) {
            runOn(input);
            ++count;
        }
    }
    std::fprintf(stderr, "%zu inputs ran\n", count);
    return 0;
}
