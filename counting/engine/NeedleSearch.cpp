#include "counting/engine/NeedleSearch.h"

#include "platform/system/CodePage.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Candidate checks may cost this many times the bytes scanned (plus a start allowance) before the
// search turns to the linear one.
constexpr std::size_t kCheckBudget = 4;
constexpr std::size_t kCheckAllowance = 1 << 20;

// The byte and, when it has one, the capital that folds to it.
void variantsOf(unsigned char folded, bool matchCase, unsigned char (&out)[2]) {
    out[0] = out[1] = folded;
    if (matchCase) return;
    const auto& fold = CodePage::foldTable();
    for (std::size_t byte = 0; byte < fold.size(); ++byte)
        if (byte != folded && fold[byte] == folded) out[1] = static_cast<unsigned char>(byte);
}

// How common a byte is in text, roughly: the blank and small letters in the order of their use in
// English prose, capitals less, digits and punctuation between; other bytes rare. A candidate
// filter on rare bytes lets few places through ("x" in "text", where "t" stands at both ends).
int commonness(unsigned char byte) {
    static constexpr char kLetters[] = "etaoinsrhldcumfpgwybvkxjqz";
    if (byte == ' ') return 100;
    if (byte >= 'a' && byte <= 'z') return 99 - static_cast<int>(std::strchr(kLetters, byte) - kLetters);
    if (byte >= 'A' && byte <= 'Z') return commonness(static_cast<unsigned char>(byte - 'A' + 'a')) - 40;
    if ((byte >= '0' && byte <= '9') || byte == '\t' || (byte != 0 && std::strchr(".,;:-_'\"()/=<>", byte))) return 50;
    return byte < 128 ? 20 : 10;
}

} // namespace

NeedleSearch::NeedleSearch(const char* begin, const char* end, const QByteArray& needle, bool matchCase)
    : begin_(begin), end_(end), needle_(needle), matchCase_(matchCase), fold_(&CodePage::foldTable()) {
    if (!matchCase_) {
        const auto& fold = CodePage::foldTable();
        for (char& byte : needle_)
            byte = static_cast<char>(fold[static_cast<unsigned char>(byte)]);
    }
    // The two places whose bytes are least common; in a tie the later, so that the text's ends,
    // where a word's common letters stand, are not preferred.
    const auto size = static_cast<std::size_t>(needle_.size());
    const auto commonAt = [&](std::size_t at) {
        return commonness(static_cast<unsigned char>(needle_[static_cast<qsizetype>(at)]));
    };
    std::size_t rare = 0;
    for (std::size_t at = 1; at < size; ++at)
        if (commonAt(at) <= commonAt(rare)) rare = at;
    std::size_t other = rare == 0 ? size - 1 : 0;
    for (std::size_t at = 0; at < size; ++at)
        if (at != rare && commonAt(at) <= commonAt(other)) other = at;
    rare_.at = rare;
    other_.at = other;
    variantsOf(static_cast<unsigned char>(needle_[static_cast<qsizetype>(rare)]), matchCase_, rare_.bytes);
    variantsOf(static_cast<unsigned char>(needle_[static_cast<qsizetype>(other)]), matchCase_, other_.bytes);
}

bool NeedleSearch::matchesAt(const char* at) const {
    const auto size = static_cast<std::size_t>(needle_.size());
    if (matchCase_) return std::memcmp(at, needle_.constData(), size) == 0;
    const auto& fold = *fold_;
    const auto* bytes = reinterpret_cast<const unsigned char*>(at);
    for (std::size_t i = 0; i < size; ++i)
        if (fold[bytes[i]] != static_cast<unsigned char>(needle_[static_cast<qsizetype>(i)])) return false;
    return true;
}

const char* NeedleSearch::find(const char* from) {
    return slowMode_ ? fallback(from) : scan(from);
}

const char* NeedleSearch::fallback(const char* from) {
    if (matchCase_)
        return static_cast<const char*>(memmem(from, static_cast<std::size_t>(end_ - from), needle_.constData(),
                                               static_cast<std::size_t>(needle_.size())));
    if (!blind_) blind_.emplace(begin_, end_, needle_);
    return blind_->find(from);
}

const char* NeedleSearch::scan(const char* from) {
    const auto size = static_cast<std::size_t>(needle_.size());
    if (static_cast<std::size_t>(end_ - from) < size) return nullptr;
    const char* const lastStart = end_ - size; // the last place a match can start
    const char* at = from;
    const auto candidate = [&](const char* place) {
        checked_ += size;
        return matchesAt(place);
    };
#if defined(__SSE2__)
    const __m128i rare0 = _mm_set1_epi8(static_cast<char>(rare_.bytes[0]));
    const __m128i rare1 = _mm_set1_epi8(static_cast<char>(rare_.bytes[1]));
    const __m128i other0 = _mm_set1_epi8(static_cast<char>(other_.bytes[0]));
    const __m128i other1 = _mm_set1_epi8(static_cast<char>(other_.bytes[1]));
    // The candidates among the 16 starts from `start`, as bits.
    const auto candidates16 = [&](const char* start) -> std::uint64_t {
        const __m128i rare = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + rare_.at));
        const __m128i other = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + other_.at));
        const __m128i rares = _mm_or_si128(_mm_cmpeq_epi8(rare, rare0), _mm_cmpeq_epi8(rare, rare1));
        const __m128i others = _mm_or_si128(_mm_cmpeq_epi8(other, other0), _mm_cmpeq_epi8(other, other1));
        return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_and_si128(rares, others)));
    };
    // Checks the candidates `mask` among the starts from `start`: the match, or nullptr, and a
    // turn to the linear search when the checks cost too much.
    bool linear = false;
    const auto check = [&](const char* start, std::uint64_t mask) -> const char* {
        for (; mask != 0; mask &= mask - 1) {
            const char* place = start + __builtin_ctzll(mask);
            if (candidate(place)) {
                scanned_ += static_cast<std::size_t>(place - from);
                return place;
            }
        }
        linear = checked_ > kCheckBudget * (scanned_ + static_cast<std::size_t>(start - from)) + kCheckAllowance;
        return nullptr;
    };
    // 64 starts at a time, then 16, while the last of them is a start a match could have.
    for (; lastStart - at >= 63; at += 64) {
        const std::uint64_t mask =
            candidates16(at) | candidates16(at + 16) << 16 | candidates16(at + 32) << 32 | candidates16(at + 48) << 48;
        if (mask == 0) continue;
        if (const char* hit = check(at, mask)) return hit;
        if (linear) break;
    }
    for (; !linear && lastStart - at >= 15; at += 16)
        if (const char* hit = check(at, candidates16(at))) return hit;
    if (linear) {
        slowMode_ = true;
        return fallback(at);
    }
#endif
    for (; at <= lastStart; ++at) {
        if (rare_.fits(at) && candidate(at)) {
            scanned_ += static_cast<std::size_t>(at - from);
            return at;
        }
    }
    scanned_ += static_cast<std::size_t>(end_ - from);
    return nullptr;
}
