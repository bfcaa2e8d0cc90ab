#pragma once

#include <cstdio>
#include <cstdlib>

// A broken property is a finding like a crash: print what failed and abort, so that
// libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition);  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// For the checks that walk whole tables: their loops would only swamp the fuzzer's
// view of the code under test with comparisons of their own.
#define FUZZ_NO_COVERAGE __attribute__((no_sanitize("coverage")))
