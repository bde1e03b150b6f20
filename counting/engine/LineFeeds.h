#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Finding line feeds 64 bytes at a time: one compare a 16-byte lane and a bit mask of the hits,
// so a line costs a few instructions instead of a library call.
namespace LineFeeds {

#if defined(__SSE2__)
inline std::uint64_t maskOf64(const char* at) {
    const __m128i feed = _mm_set1_epi8('\n');
    const auto lane = [&](int i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i));
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, feed))));
    };
    return lane(0) | lane(1) << 16 | lane(2) << 32 | lane(3) << 48;
}
#endif

// Calls found(pointer) for every line feed in [begin, end), in order.
template <typename Found> inline void each(const char* begin, const char* end, Found&& found) {
    const char* at = begin;
#if defined(__SSE2__)
    for (; end - at >= 64; at += 64)
        for (std::uint64_t mask = maskOf64(at); mask != 0; mask &= mask - 1)
            found(at + __builtin_ctzll(mask));
#endif
    while (at < end) {
        const auto* feed = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        if (!feed) return;
        found(feed);
        at = feed + 1;
    }
}

} // namespace LineFeeds
