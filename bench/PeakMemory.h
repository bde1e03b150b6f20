#pragma once

#include <cstdint>

// Resident memory of this process from /proc/self/status, in bytes: the peak so far (VmHWM) and
// now (VmRSS). The peak can be reset only where the system allows it (see resetPeak), so what is to
// be measured otherwise must come first.
namespace PeakMemory {
std::uint64_t peak();
std::uint64_t current();
// Starts the peak afresh from now (Linux 4.0 on); false where the system does not allow it.
bool resetPeak();
} // namespace PeakMemory
