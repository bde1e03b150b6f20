/*
 * Swaps in a FaultyFileSystem, keeping a raw pointer to configure it.
 */
#include "support/FaultyFilesFixture.h"

#include <memory>

FaultyFilesFixture::FaultyFilesFixture() {
    auto faulty = std::make_unique<FaultyFileSystem>();
    faults = faulty.get();
    files = std::move(faulty);
}
