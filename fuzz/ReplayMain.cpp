// Runs a fuzz target's entry point over files, without the fuzzer: its regression inputs and seeds in
// the ordinary test suite (under the sanitizers too, in that build), and a crash the fuzzer found
// replayed in a debugger.
//
//   replay_TARGET [--seconds-an-input S] PLACE... [--corpus FOLDER]...
//
// Each place is a file or a folder, whose files are read in name order. A PLACE is one the project ships
// (or one given by hand): missing or empty, it fails the run. A --corpus FOLDER lives in the public corpora
// beside the project: missing, it is skipped and counted, except where they must be there (CI), where it
// fails. An input that takes more than S seconds of processor time (none by default) ends the run with its
// name. Exits 77 when every place was a missing corpus, so that ctest counts the run as skipped.

#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "support/Corpora.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Only the targets that set something up once define it.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

constexpr int kSkipped = 77;

struct Place {
    fs::path path;
    bool inCorpora;
};

struct Options {
    std::vector<Place> places;
    long secondsAnInput = 0;
};

// The input being run, for the message of an input that runs out of time; the signal handler may only
// read it.
char currentInput[4096];
long currentLimit = 0;

void outOfTime(int) {
    char message[4200];
    const int length = std::snprintf(message, sizeof message, "%s: more than %ld s of processor time\n",
                                     currentInput, currentLimit);
    if (length > 0) (void)!write(STDERR_FILENO, message, std::size_t(std::min<int>(length, sizeof message)));
    _exit(1);
}

// Processor time, not time on the clock: a loaded machine stretches the one and hardly the other.
void limitProcessorTime(long seconds) {
    itimerval limit{};
    limit.it_value.tv_sec = seconds;
    setitimer(ITIMER_PROF, &limit, nullptr);
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if ((argument == "--corpus" || argument == "--seconds-an-input") && i + 1 == argc) {
            std::fprintf(stderr, "%s needs a value\n", argv[i]);
            return false;
        }
        if (argument == "--corpus")
            options.places.push_back({argv[++i], true});
        else if (argument == "--seconds-an-input")
            options.secondsAnInput = std::strtol(argv[++i], nullptr, 10);
        else
            options.places.push_back({argv[i], false});
    }
    return true;
}

std::vector<fs::path> inputsUnder(const fs::path& place) {
    std::vector<fs::path> inputs;
    if (fs::is_regular_file(place)) return {place};
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(place))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

void runOn(const fs::path& input, long secondsAnInput) {
    std::ifstream file(input, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Named first, so that the input of a crash is the last line before its report.
    std::fprintf(stderr, "%s\n", input.c_str());
    std::snprintf(currentInput, sizeof currentInput, "%s", input.c_str());
    if (secondsAnInput > 0) limitProcessorTime(secondsAnInput);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (secondsAnInput > 0) limitProcessorTime(0);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return 2;
    currentLimit = options.secondsAnInput;
    std::signal(SIGPROF, outOfTime);
    if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
    const bool corporaMustBeThere = lumbra::corporaRequired();
    std::size_t count = 0, skipped = 0;
    bool failed = false;
    for (const Place& place : options.places) {
        if (!fs::exists(place.path)) {
            if (place.inCorpora && !corporaMustBeThere) {
                std::fprintf(stderr, "not there, skipped: %s\n", place.path.c_str());
                ++skipped;
            } else {
                std::fprintf(stderr, "not there: %s\n", place.path.c_str());
                failed = true;
            }
            continue;
        }
        const std::vector<fs::path> inputs = inputsUnder(place.path);
        if (inputs.empty()) {
            std::fprintf(stderr, "no inputs in %s\n", place.path.c_str());
            failed = true;
        }
        for (const fs::path& input : inputs) runOn(input, options.secondsAnInput);
        count += inputs.size();
    }
    std::fprintf(stderr, "%zu inputs ran; %zu corpus folders not there, skipped\n", count, skipped);
    if (failed) return 1;
    return skipped > 0 && skipped == options.places.size() ? kSkipped : 0;
}
