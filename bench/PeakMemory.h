#pragma once

#include <cstdint>

// Resident memory of this process from /proc/self/status, in bytes: the peak so far (VmHWM) and
// now (VmRSS). The peak cannot be reset, so what is to be measured must come first.
namespace PeakMemory {
std::uint64_t peak();
std::uint64_t current();
} // namespace PeakMemory
