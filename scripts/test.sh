#!/usr/bin/env bash
# Sets everything up, then checks the tree: its formatting, every test headless in the Release
# build, and every test again in a Debug build under AddressSanitizer and UndefinedBehaviorSanitizer
# (./build-asan), then each fuzz target for 30 seconds (scripts/fuzz.sh, ./build-fuzz). Exits
# non-zero when anything fails.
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

echo "== fuzzing, 30 seconds a target (a longer run: bash scripts/fuzz.sh 600)"
bash scripts/fuzz.sh 30
