#include "counting/engine/NeedleSearch.h"

#include "platform/CodePage.h"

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
    for (int byte = 0; byte < 256; ++byte)
        if (byte != folded && fold[byte] == folded) out[1] = static_cast<unsigned char>(byte);
}

} // namespace

NeedleSearch::NeedleSearch(const char* begin, const char* end, const QByteArray& needle, bool matchCase)
    : begin_(begin), end_(end), needle_(needle), matchCase_(matchCase) {
    if (!matchCase_) {
        const auto& fold = CodePage::foldTable();
        for (char& byte : needle_)
            byte = static_cast<char>(fold[static_cast<unsigned char>(byte)]);
    }
    variantsOf(static_cast<unsigned char>(needle_.front()), matchCase_, first_);
    variantsOf(static_cast<unsigned char>(needle_.back()), matchCase_, last_);
}

bool NeedleSearch::matchesAt(const char* at) const {
    const auto size = static_cast<std::size_t>(needle_.size());
    if (matchCase_) return std::memcmp(at, needle_.constData(), size) == 0;
    const auto& fold = CodePage::foldTable();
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
    const __m128i first0 = _mm_set1_epi8(static_cast<char>(first_[0]));
    const __m128i first1 = _mm_set1_epi8(static_cast<char>(first_[1]));
    const __m128i last0 = _mm_set1_epi8(static_cast<char>(last_[0]));
    const __m128i last1 = _mm_set1_epi8(static_cast<char>(last_[1]));
    for (; lastStart - at >= 15; at += 16) {
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + size - 1));
        const __m128i heads = _mm_or_si128(_mm_cmpeq_epi8(head, first0), _mm_cmpeq_epi8(head, first1));
        const __m128i tails = _mm_or_si128(_mm_cmpeq_epi8(tail, last0), _mm_cmpeq_epi8(tail, last1));
        for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(heads, tails))); mask != 0;
             mask &= mask - 1) {
            const char* place = at + __builtin_ctz(mask);
            if (candidate(place)) {
                scanned_ += static_cast<std::size_t>(place - from);
                return place;
            }
        }
        if (checked_ > kCheckBudget * (scanned_ + static_cast<std::size_t>(at - from)) + kCheckAllowance) {
            slowMode_ = true;
            return fallback(at);
        }
    }
#endif
    for (; at <= lastStart; ++at) {
        const auto byte = static_cast<unsigned char>(*at);
        if ((byte == first_[0] || byte == first_[1]) && candidate(at)) {
            scanned_ += static_cast<std::size_t>(at - from);
            return at;
        }
    }
    scanned_ += static_cast<std::size_t>(end_ - from);
    return nullptr;
}
