#pragma once

#include "counting/engine/DisplayWidth.h"

#include <cstdint>
#include <string_view>

// What a line's length is taken to be: its characters, as a row's count has them, or the columns
// it takes on a screen (see DisplayWidth).
struct LineMeasure {
    enum class Kind { Characters, Columns };

    Kind kind = Kind::Characters;
    unsigned tabWidth = DisplayWidth::kDefaultTabWidth;

    // The measure of a line whose count (characters) is `characters`.
    std::uint32_t of(std::string_view line, std::uint32_t characters) const {
        return kind == Kind::Characters ? characters : DisplayWidth::columns(line, tabWidth);
    }
};
