#pragma once

#include <algorithm>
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
// The bits of the 64 bytes from `at` that are `byte` (a line feed unless told).
inline std::uint64_t maskOf64(const char* at, char byte = '\n') {
    const __m128i feed = _mm_set1_epi8(byte);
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

// Calls found(pointer, high) for every line feed in [begin, end), in order, where `high` is the
// first byte of 0x80 or more between the feed and the one before it (or `begin`), or null: a line
// of plain ASCII has its length in characters at hand, with no second look at its bytes, and
// another is checked from its first byte past ASCII on. Returns the first such byte after the last
// feed, or null.
template <typename Found> inline const char* eachMarked(const char* begin, const char* end, Found&& found) {
    const char* at = begin;
    const char* high = nullptr; // the first byte of 0x80 or more since the last feed
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    for (; end - at >= 64; at += 64) {
        std::uint64_t feeds = 0;
        std::uint64_t highs = 0;
        for (int i = 0; i < 4; ++i) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i));
            feeds |=
                static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, feed))))
                << (16 * i);
            highs |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(bytes))) << (16 * i);
        }
        if (highs == 0) {
            for (; feeds != 0; feeds &= feeds - 1) {
                found(at + __builtin_ctzll(feeds), high);
                high = nullptr;
            }
            continue;
        }
        for (; feeds != 0; feeds &= feeds - 1) {
            const std::uint64_t below = (feeds & (0 - feeds)) - 1; // the bits before this feed
            // Without a branch: whether a line is plain is as good as random in mixed text.
            const std::uint64_t mine = highs & below;
            const char* first = at + __builtin_ctzll(mine | std::uint64_t{1} << 63);
            high = high ? high : mine != 0 ? first : nullptr;
            found(at + __builtin_ctzll(feeds), high);
            high = nullptr;
            highs &= ~below;
        }
        if (!high && highs != 0) high = at + __builtin_ctzll(highs);
    }
#endif
    for (; at < end; ++at) {
        if (*at == '\n') {
            found(at, high);
            high = nullptr;
        } else if (!high && static_cast<unsigned char>(*at) >= 0x80) {
            high = at;
        }
    }
    return high;
}

// The number of line feeds in [begin, end): each byte lane of a register counts its hits, up to
// 255 of them, before the lanes are added up, so that 16 bytes cost about one instruction.
inline std::size_t count(const char* begin, const char* end) {
    std::size_t feeds = 0;
    const char* at = begin;
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    while (end - at >= 16) {
        const auto blocks = std::min<std::size_t>(static_cast<std::size_t>(end - at) / 16, 255);
        __m128i lanes = _mm_setzero_si128();
        for (std::size_t i = 0; i < blocks; ++i, at += 16)
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), feed));
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        feeds +=
            static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) + static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
#endif
    for (; at < end; ++at)
        feeds += *at == '\n' ? 1 : 0;
    return feeds;
}

} // namespace LineFeeds
