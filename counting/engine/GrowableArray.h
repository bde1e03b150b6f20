#pragma once

#include "platform/system/PageBlocks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

// An array of plain values that grows in place where it can: a large one (millions of rows) lives
// in whole pages of its own, which are moved rather than copied when it grows, so growing costs
// next to nothing and no old copy stays resident beside the new one. A small one grows with
// realloc.
template <typename T> class GrowableArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    GrowableArray() = default;
    GrowableArray(const GrowableArray& other) { *this = other; }
    GrowableArray& operator=(const GrowableArray& other) {
        if (this != &other) {
            resize(0);
            reserve(other.size_);
            if (other.size_ != 0) std::memcpy(data_, other.data_, other.size_ * sizeof(T));
            size_ = other.size_;
        }
        return *this;
    }
    ~GrowableArray() {
        if (inPages())
            PageBlocks::giveBack(data_, capacity_ * sizeof(T));
        else
            std::free(data_);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return capacity_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

    void reserve(std::size_t wanted) {
        if (wanted <= capacity_) return;
        const std::size_t bytes = wanted * sizeof(T);
        void* grown = nullptr;
        if (bytes < PageBlocks::kFrom) {
            grown = std::realloc(data_, bytes);
        } else if (inPages()) {
            grown = PageBlocks::grow(data_, capacity_ * sizeof(T), bytes);
        } else if ((grown = PageBlocks::take(bytes))) {
            if (size_ != 0) std::memcpy(grown, data_, size_ * sizeof(T));
            std::free(data_);
        }
        if (!grown) throw std::bad_alloc();
        data_ = static_cast<T*>(grown);
        capacity_ = wanted;
    }

    // Room for `more` values past the end, growing by half at least so that appends stay linear.
    void reserveMore(std::size_t more) {
        if (size_ + more > capacity_) reserve(std::max(size_ + more, capacity_ + capacity_ / 2));
    }

    void push_back(const T& value) {
        reserveMore(1);
        data_[size_++] = value;
    }

    // Values past the old end are left as they are: a caller that writes them first may grow the
    // size over them.
    void resize(std::size_t size) {
        reserve(size);
        size_ = size;
    }

    void erase(std::size_t at) {
        std::memmove(data_ + at, data_ + at + 1, (size_ - at - 1) * sizeof(T));
        --size_;
    }

    void clear() { size_ = 0; }

private:
    bool inPages() const { return capacity_ * sizeof(T) >= PageBlocks::kFrom; }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
