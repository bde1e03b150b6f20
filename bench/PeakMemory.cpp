/*
 * Reads resident memory figures from /proc/self/status and resets the peak through
 * /proc/self/clear_refs.
 */
#include "bench/PeakMemory.h"

#include <fstream>
#include <string>

namespace {
std::uint64_t statusField(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        // A matching line reads like "VmHWM: 1234 kB", so the number is in kilobytes. A missing
        // field gives 0.
        if (key == name + ":") {
            std::uint64_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        std::string rest;
        std::getline(status, rest);
    }
    return 0;
}
} // namespace

namespace PeakMemory {
std::uint64_t peak() {
    return statusField("VmHWM");
}
std::uint64_t current() {
    return statusField("VmRSS");
}
bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    // Writing 5 resets the peak resident size.
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}
} // namespace PeakMemory
