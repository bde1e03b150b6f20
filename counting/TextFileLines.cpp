/*
 * Collects every line's view into one vector by the walk forEach makes.
 */
#include "counting/TextFileLines.h"

std::vector<std::string_view> TextFileLines::all() const {
    std::vector<std::string_view> lines;
    forEach([&](std::string_view line) { lines.push_back(line); });
    return lines;
}
