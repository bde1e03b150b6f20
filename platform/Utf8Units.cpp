#include "platform/Utf8Units.h"

#include <cstdint>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Utf8Units {

std::size_t ofScalar(std::string_view bytes) {
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = at + bytes.size();
    std::size_t units = 0;
    const auto continues = [](unsigned char byte) { return (byte & 0xC0) == 0x80; };
    while (at < end) {
        const unsigned char lead = *at;
        const std::ptrdiff_t left = end - at;
        if (lead < 0x80) {
            ++at;
            ++units;
        } else if (lead < 0xC2) {
            return kNotUtf8;
        } else if (lead < 0xE0) {
            if (left < 2 || !continues(at[1])) return kNotUtf8;
            at += 2;
            ++units;
        } else if (lead < 0xF0) {
            // No overlong form (E0 needs A0 and more), no surrogate (ED allows up to 9F).
            if (left < 3 || !continues(at[1]) || !continues(at[2]) || (lead == 0xE0 && at[1] < 0xA0) ||
                (lead == 0xED && at[1] > 0x9F))
                return kNotUtf8;
            at += 3;
            ++units;
        } else if (lead < 0xF5) {
            // F0 needs 90 and more, F4 stops at 8F: nothing past U+10FFFF.
            if (left < 4 || !continues(at[1]) || !continues(at[2]) || !continues(at[3]) ||
                (lead == 0xF0 && at[1] < 0x90) || (lead == 0xF4 && at[1] > 0x8F))
                return kNotUtf8;
            at += 4;
            units += 2;
        } else {
            return kNotUtf8;
        }
    }
    return units;
}

#if defined(__x86_64__)
namespace {

// Sixteen bytes at a time, after Keiser and Lemire's "Validating UTF-8 in less than one instruction
// per byte": three table look-ups of nibbles tell each byte's error with the byte before it, and
// the bytes that must continue a sequence of three or four are checked apart. A byte of Cyrillic
// or CJK text costs about one instruction instead of several.
constexpr std::uint8_t kTooShort = 1 << 0;
constexpr std::uint8_t kTooLong = 1 << 1;
constexpr std::uint8_t kOverlong3 = 1 << 2;
constexpr std::uint8_t kTooLarge = 1 << 3;
constexpr std::uint8_t kSurrogate = 1 << 4;
constexpr std::uint8_t kOverlong2 = 1 << 5;
constexpr std::uint8_t kTooLarge1000 = 1 << 6;
constexpr std::uint8_t kOverlong4 = 1 << 6;
constexpr std::uint8_t kTwoConts = 1 << 7;
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

__attribute__((target("ssse3,popcnt"), always_inline)) inline __m128i
table(std::uint8_t a0, std::uint8_t a1, std::uint8_t a2, std::uint8_t a3, std::uint8_t a4, std::uint8_t a5,
      std::uint8_t a6, std::uint8_t a7, std::uint8_t a8, std::uint8_t a9, std::uint8_t a10, std::uint8_t a11,
      std::uint8_t a12, std::uint8_t a13, std::uint8_t a14, std::uint8_t a15) {
    return _mm_setr_epi8(static_cast<char>(a0), static_cast<char>(a1), static_cast<char>(a2), static_cast<char>(a3),
                         static_cast<char>(a4), static_cast<char>(a5), static_cast<char>(a6), static_cast<char>(a7),
                         static_cast<char>(a8), static_cast<char>(a9), static_cast<char>(a10), static_cast<char>(a11),
                         static_cast<char>(a12), static_cast<char>(a13), static_cast<char>(a14),
                         static_cast<char>(a15));
}

struct Tables {
    __m128i firstHigh;
    __m128i firstLow;
    __m128i secondHigh;
};

__attribute__((target("ssse3,popcnt"), always_inline)) inline Tables makeTables() {
    constexpr std::uint8_t kLarge = kTooLarge | kTooLarge1000;
    return {
        table(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTwoConts, kTwoConts,
              kTwoConts, kTwoConts, kTooShort | kOverlong2, kTooShort, kTooShort | kOverlong3 | kSurrogate,
              kTooShort | kTooLarge | kTooLarge1000 | kOverlong4),
        table(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry, kCarry | kTooLarge,
              kCarry | kLarge, kCarry | kLarge, kCarry | kLarge, kCarry | kLarge, kCarry | kLarge, kCarry | kLarge,
              kCarry | kLarge, kCarry | kLarge, kCarry | kLarge | kSurrogate, kCarry | kLarge, kCarry | kLarge),
        table(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
              kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4,
              kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge,
              kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
              kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge, kTooShort, kTooShort, kTooShort, kTooShort)};
}

__attribute__((target("ssse3,popcnt"), always_inline)) inline __m128i high(__m128i bytes) {
    return _mm_and_si128(_mm_srli_epi16(bytes, 4), _mm_set1_epi8(0x0F));
}

// The errors of `input`, whose 16 bytes follow those of `previous`.
__attribute__((target("ssse3,popcnt"), always_inline)) inline __m128i errorsOf(const Tables& t, __m128i input,
                                                                               __m128i previous) {
    const __m128i prev1 = _mm_alignr_epi8(input, previous, 15);
    const __m128i special =
        _mm_and_si128(_mm_and_si128(_mm_shuffle_epi8(t.firstHigh, high(prev1)),
                                    _mm_shuffle_epi8(t.firstLow, _mm_and_si128(prev1, _mm_set1_epi8(0x0F)))),
                      _mm_shuffle_epi8(t.secondHigh, high(input)));
    const __m128i prev2 = _mm_alignr_epi8(input, previous, 14);
    const __m128i prev3 = _mm_alignr_epi8(input, previous, 13);
    // Only a byte two after 111_____ or three after 1111____ reaches 0x80 here.
    const __m128i third = _mm_subs_epu8(prev2, _mm_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    const __m128i fourth = _mm_subs_epu8(prev3, _mm_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const __m128i must23 = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(static_cast<char>(0x80)));
    return _mm_xor_si128(must23, special);
}

// Bytes that start a sequence the block does not finish.
__attribute__((target("ssse3,popcnt"), always_inline)) inline __m128i unfinished(__m128i input) {
    const __m128i most = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xF0 - 1),
                                       static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));
    return _mm_subs_epu8(input, most);
}

__attribute__((target("ssse3,popcnt"))) std::size_t ofVector(std::string_view bytes) {
    if (bytes.size() < 16) return ofScalar(bytes);
    static const Tables t = makeTables();
    const char* begin = bytes.data();
    const char* at = begin;
    const char* end = at + bytes.size();
    __m128i previous = _mm_setzero_si128();
    __m128i pending = _mm_setzero_si128();
    __m128i errors = _mm_setzero_si128();
    std::size_t continuations = 0;
    std::size_t fourByteLeads = 0;
    // Counts the continuations and four-byte leads among the block's bytes from `from` on.
    const auto count = [&](__m128i input, int from) {
        // As signed bytes, 10______ are below -64 and 1111____ from -16 to -1.
        const __m128i leadsOfFour =
            _mm_and_si128(_mm_cmpgt_epi8(input, _mm_set1_epi8(-17)), _mm_cmplt_epi8(input, _mm_setzero_si128()));
        const auto continuing = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(input, _mm_set1_epi8(-64))));
        continuations += static_cast<std::size_t>(__builtin_popcount(continuing >> from));
        fourByteLeads +=
            static_cast<std::size_t>(__builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(leadsOfFour)) >> from));
    };
    for (; end - at >= 16; at += 16) {
        const __m128i input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        if (_mm_movemask_epi8(input) == 0) {
            errors = _mm_or_si128(errors, pending);
            pending = _mm_setzero_si128();
        } else {
            errors = _mm_or_si128(errors, errorsOf(t, input, previous));
            pending = unfinished(input);
            count(input, 0);
        }
        previous = input;
    }
    if (at < end) {
        // The last 16 bytes, some of them counted already, checked against the bytes before them:
        // no copy of the tail, no read past the end.
        const char* last = end - 16;
        const auto done = static_cast<int>(at - last);
        __m128i before;
        if (last - begin >= 16) {
            before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last - 16));
        } else {
            // Fewer than 16 bytes before it: the first block's, moved up, zeros below them.
            static const std::int8_t kMoves[32] = {-128, -128, -128, -128, -128, -128, -128, -128, -128, -128, -128,
                                                   -128, -128, -128, -128, -128, 0,    1,    2,    3,    4,    5,
                                                   6,    7,    8,    9,    10,   11,   12,   13,   14,   15};
            const __m128i moves = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kMoves + (last - begin)));
            before = _mm_shuffle_epi8(previous, moves);
        }
        const __m128i input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last));
        errors = _mm_or_si128(errors, errorsOf(t, input, before));
        pending = unfinished(input);
        count(input, done);
    }
    errors = _mm_or_si128(errors, pending);
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(errors, _mm_setzero_si128())) != 0xFFFF) return kNotUtf8;
    return bytes.size() - continuations + fourByteLeads;
}

bool hasVectors() {
    static const bool has = __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
    return has;
}

} // namespace

std::size_t of(std::string_view bytes) {
    return hasVectors() ? ofVector(bytes) : ofScalar(bytes);
}
#else
std::size_t of(std::string_view bytes) {
    return ofScalar(bytes);
}
#endif

} // namespace Utf8Units
