# Two ways of building under the sanitizers, both off by default.
#
# LUMBRA_SANITIZE: the whole program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer,
# with whatever compiler builds the rest. The first report ends the process, so that a test cannot pass
# over one.
#
# LUMBRA_BUILD_FUZZERS: the libFuzzer targets in fuzz/, which need clang. Our own code is built with the
# fuzzer's coverage counters as well, so that the fuzzer sees inside the readers it drives; the loops
# that only move pixels are left without them (fuzz/coverage-ignorelist.txt).
option(LUMBRA_SANITIZE "Build everything with ASan and UBSan, stopping at the first report" OFF)
option(LUMBRA_BUILD_FUZZERS "Build the libFuzzer targets (needs clang)" OFF)

set(lumbra_sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

if(LUMBRA_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "LUMBRA_BUILD_FUZZERS needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    add_compile_options(${lumbra_sanitizer_flags} -fsanitize=fuzzer-no-link
                        -fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/fuzz/coverage-ignorelist.txt)
    add_link_options(-fsanitize=address,undefined)
elseif(LUMBRA_SANITIZE)
    add_compile_options(${lumbra_sanitizer_flags})
    add_link_options(-fsanitize=address,undefined)
endif()

# In a sanitized build every test gets the leak suppressions (tests/lsan-suppressions.txt), so that a test
# run straight from ctest, such as the monkey with a seed of its own, judges leaks as the whole suite does;
# the e2e tests hand it on to the program they start. A single variable, because gtest_discover_tests hands
# a test only the first variable of an ENVIRONMENT list: whatever else a test needs its main sets.
set(lumbra_sanitizer_environment "")
set(lumbra_test_properties "")
if(LUMBRA_SANITIZE)
    set(lumbra_sanitizer_environment "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan-suppressions.txt")
    set(lumbra_test_properties ENVIRONMENT "${lumbra_sanitizer_environment}")
endif()
