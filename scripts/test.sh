#!/usr/bin/env bash
# Sets everything up, then checks the tree: its formatting, every test headless in the Release
# build, and every test again in a Debug build under AddressSanitizer and UndefinedBehaviorSanitizer
# (./build-asan), the windowless tests that run threads under ThreadSanitizer (./build-tsan), then
# each fuzz target for 30 seconds (scripts/fuzz.sh, ./build-fuzz). Exits non-zero when anything
# fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

echo "== formatting (clang-format, .clang-format)"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

export QT_QPA_PLATFORM=offscreen
echo "== tests, Release"
ctest --test-dir build --output-on-failure --parallel 2 --timeout 300

echo "== tests, Debug with AddressSanitizer and UndefinedBehaviorSanitizer"
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORRELIN_SANITIZE=ON -DQUORRELIN_WERROR=$werror
cmake --build build-asan --parallel 2
ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure --parallel 2 --timeout 600

echo "== the reads, the store and the cancels under ThreadSanitizer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORRELIN_SANITIZE=thread -DQUORRELIN_WERROR=$werror
cmake --build build-tsan --target quorrelin_core_tests --parallel 2
threaded='*/ReaderLines.*:*/SplitRead.*:ReadAhead.*:*/ReaderPseudoFiles.*:ReaderLongLine.*:ReaderParts.*'
threaded+=':ConcurrentReads.*:SeveralFiles.*:ResultStoreFromAFile.*:*/TextFiles.*:FileSystemMemory.*'
TSAN_OPTIONS=halt_on_error=1 ./build-tsan/tests/core/quorrelin_core_tests --gtest_brief=1 --gtest_filter="$threaded"

echo "== fuzzing, 30 seconds a target (a longer run: bash scripts/fuzz.sh 600)"
bash scripts/fuzz.sh 30
