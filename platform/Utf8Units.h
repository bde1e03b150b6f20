#pragma once

#include <cstddef>
#include <string_view>

// The UTF-16 code units of bytes that are valid UTF-8, or kNotUtf8: no overlong form, no encoded
// surrogate, nothing past U+10FFFF, no sequence cut short.
namespace Utf8Units {

inline constexpr std::size_t kNotUtf8 = static_cast<std::size_t>(-1);

std::size_t of(std::string_view bytes);

// The same, one byte at a time: the form the vector one is checked against.
std::size_t ofScalar(std::string_view bytes);

} // namespace Utf8Units
