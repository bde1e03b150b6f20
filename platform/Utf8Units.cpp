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

// Where a check has got to: the 16 bytes before it, the unfinished sequences at their end, the
// errors so far and the counts.
struct Progress {
    __m128i previous;
    __m128i pending;
    __m128i errors;
    std::size_t continuations = 0;
    std::size_t fourByteLeads = 0;
};

// Checks and counts [at, end) sixteen bytes at a time, at least 16 bytes from `begin` on in all.
__attribute__((target("ssse3,popcnt"), always_inline)) inline std::size_t
finish(const Tables& t, Progress& p, const char* begin, const char* at, const char* end) {
    // Counts the continuations and four-byte leads among the block's bytes from `from` on.
    const auto count = [&](__m128i input, int from) {
        // As signed bytes, 10______ are below -64 and 1111____ from -16 to -1.
        const __m128i leadsOfFour =
            _mm_and_si128(_mm_cmpgt_epi8(input, _mm_set1_epi8(-17)), _mm_cmplt_epi8(input, _mm_setzero_si128()));
        const auto continuing = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(input, _mm_set1_epi8(-64))));
        p.continuations += static_cast<std::size_t>(__builtin_popcount(continuing >> from));
        p.fourByteLeads +=
            static_cast<std::size_t>(__builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(leadsOfFour)) >> from));
    };
    for (; end - at >= 16; at += 16) {
        const __m128i input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        if (_mm_movemask_epi8(input) == 0) {
            p.errors = _mm_or_si128(p.errors, p.pending);
            p.pending = _mm_setzero_si128();
        } else {
            p.errors = _mm_or_si128(p.errors, errorsOf(t, input, p.previous));
            // A line of another code page shows it at its first byte past ASCII: no need to read on.
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(p.errors, _mm_setzero_si128())) != 0xFFFF) return kNotUtf8;
            p.pending = unfinished(input);
            count(input, 0);
        }
        p.previous = input;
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
            before = _mm_shuffle_epi8(p.previous, moves);
        }
        const __m128i input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last));
        p.errors = _mm_or_si128(p.errors, errorsOf(t, input, before));
        p.pending = unfinished(input);
        count(input, done);
    }
    p.errors = _mm_or_si128(p.errors, p.pending);
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(p.errors, _mm_setzero_si128())) != 0xFFFF) return kNotUtf8;
    return static_cast<std::size_t>(end - begin) - p.continuations + p.fourByteLeads;
}

__attribute__((target("ssse3,popcnt"))) const Tables& tablesOnce() {
    static const Tables t = makeTables();
    return t;
}

__attribute__((target("ssse3,popcnt"))) std::size_t ofVector(std::string_view bytes) {
    if (bytes.size() < 16) return ofScalar(bytes);
    Progress p{_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
    return finish(tablesOnce(), p, bytes.data(), bytes.data(), bytes.data() + bytes.size());
}

// The same check 32 bytes at a time, each half of a register a block of the 16-byte one; what is
// left of a line is finished sixteen bytes at a time.
__attribute__((target("avx2,popcnt"))) std::size_t ofWideVector(std::string_view bytes) {
    if (bytes.size() < 64) return ofVector(bytes);
    const Tables& t = tablesOnce();
    const __m256i firstHigh = _mm256_broadcastsi128_si256(t.firstHigh);
    const __m256i firstLow = _mm256_broadcastsi128_si256(t.firstLow);
    const __m256i secondHigh = _mm256_broadcastsi128_si256(t.secondHigh);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i most = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                          -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xF0 - 1),
                                          static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));
    const char* begin = bytes.data();
    const char* end = begin + bytes.size();
    const char* at = begin;
    __m256i previous = _mm256_setzero_si256();
    __m256i pending = _mm256_setzero_si256();
    __m256i errors = _mm256_setzero_si256();
    std::size_t continuations = 0;
    std::size_t fourByteLeads = 0;
    for (; end - at >= 32; at += 32) {
        const __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        if (_mm256_movemask_epi8(input) == 0) {
            errors = _mm256_or_si256(errors, pending);
            pending = _mm256_setzero_si256();
            previous = input;
            continue;
        }
        const __m256i joined = _mm256_permute2x128_si256(previous, input, 0x21);
        const __m256i prev1 = _mm256_alignr_epi8(input, joined, 15);
        const __m256i special = _mm256_and_si256(
            _mm256_and_si256(_mm256_shuffle_epi8(firstHigh, _mm256_and_si256(_mm256_srli_epi16(prev1, 4), nibble)),
                             _mm256_shuffle_epi8(firstLow, _mm256_and_si256(prev1, nibble))),
            _mm256_shuffle_epi8(secondHigh, _mm256_and_si256(_mm256_srli_epi16(input, 4), nibble)));
        const __m256i third =
            _mm256_subs_epu8(_mm256_alignr_epi8(input, joined, 14), _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80)));
        const __m256i fourth =
            _mm256_subs_epu8(_mm256_alignr_epi8(input, joined, 13), _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)));
        const __m256i must23 =
            _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
        errors = _mm256_or_si256(errors, _mm256_xor_si256(must23, special));
        if (!_mm256_testz_si256(errors, errors)) return kNotUtf8;
        pending = _mm256_subs_epu8(input, most);
        const __m256i leadsOfFour = _mm256_and_si256(_mm256_cmpgt_epi8(input, _mm256_set1_epi8(-17)),
                                                     _mm256_cmpgt_epi8(_mm256_setzero_si256(), input));
        continuations += static_cast<std::size_t>(__builtin_popcount(
            static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(_mm256_set1_epi8(-64), input)))));
        fourByteLeads +=
            static_cast<std::size_t>(__builtin_popcount(static_cast<unsigned>(_mm256_movemask_epi8(leadsOfFour))));
        previous = input;
    }
    Progress p{_mm256_extracti128_si256(previous, 1), _mm256_extracti128_si256(pending, 1),
               _mm_or_si128(_mm256_castsi256_si128(errors), _mm256_extracti128_si256(errors, 1)), continuations,
               fourByteLeads};
    return finish(t, p, begin, at, end);
}

enum class Vectors { None, Narrow, Wide };

Vectors vectors() {
    static const Vectors has = !__builtin_cpu_supports("ssse3") || !__builtin_cpu_supports("popcnt") ? Vectors::None
                               : __builtin_cpu_supports("avx2")                                      ? Vectors::Wide
                                                                                                     : Vectors::Narrow;
    return has;
}

} // namespace

std::size_t of(std::string_view bytes) {
    switch (vectors()) {
    case Vectors::Wide:
        return ofWideVector(bytes);
    case Vectors::Narrow:
        return ofVector(bytes);
    default:
        return ofScalar(bytes);
    }
}
#else
std::size_t of(std::string_view bytes) {
    return ofScalar(bytes);
}
#endif

} // namespace Utf8Units
