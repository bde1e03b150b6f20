#pragma once

#include <cstdio>
#include <cstdlib>

// A disagreement with the reference ends the run as a crash does, so that libFuzzer keeps the input.
inline void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "Disagreement: %s\n", what);
    std::abort();
}
