/*
 * Holds the needle folded through the code page's fold table, and in folded_ a folded copy of one
 * window of the buffer. find folds a new window only when `from` leaves the current one. It
 * searches that window with memmem and maps a hit back by its offset, since folded_[i] stands for
 * windowBegin_[i].
 */
#include "counting/engine/CaseBlindSearch.h"

#include "platform/system/CodePage.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t kWindow = 256 * 1024;
}

// The window holds at least twice the needle, so each refill still moves forward even though it
// overlaps the last window by a needle less one byte. The window starts empty at `begin`, so the
// first find folds.
CaseBlindSearch::CaseBlindSearch(const char* begin, const char* end, const QByteArray& needle)
    : end_(end), needle_(needle), windowSize_(std::max(kWindow, 2 * static_cast<std::size_t>(needle.size()))),
      windowBegin_(begin), windowEnd_(begin) {
    const auto& fold = CodePage::foldTable();
    for (char& byte : needle_)
        byte = static_cast<char>(fold[static_cast<unsigned char>(byte)]);
    folded_.resize(windowSize_);
}

void CaseBlindSearch::fill(const char* from) {
    const auto& fold = CodePage::foldTable();
    const std::size_t size = std::min(windowSize_, static_cast<std::size_t>(end_ - from));
    const auto* in = reinterpret_cast<const unsigned char*>(from);
    for (std::size_t i = 0; i < size; ++i)
        folded_[i] = static_cast<char>(fold[in[i]]);
    windowBegin_ = from;
    windowEnd_ = from + size;
}

const char* CaseBlindSearch::find(const char* from) {
    const auto length = static_cast<std::size_t>(needle_.size());
    while (static_cast<std::size_t>(end_ - from) >= length) {
        if (from < windowBegin_ || from >= windowEnd_) fill(from);
        const char* window = folded_.data() + (from - windowBegin_);
        if (const void* hit = memmem(window, static_cast<std::size_t>(windowEnd_ - from), needle_.constData(), length))
            return windowBegin_ + (static_cast<const char*>(hit) - folded_.data());
        if (windowEnd_ == end_) return nullptr;
        // The next window overlaps this one by a needle less one byte, so that a match across the
        // seam is found there.
        fill(std::max(from, windowEnd_ - (length - 1)));
        from = windowBegin_;
    }
    return nullptr;
}
