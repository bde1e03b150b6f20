#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and builds
# the program and its tests in Release mode into ./build; given target names (as the start command
# gives "quorrelin"), builds only those. In CI (CI=true) warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."

# qt6-charts-dev: the statistics window's histogram. dpkg-dev: cpack finds the package's
# dependencies with dpkg-shlibdeps; desktop-file-utils and appstream: the tests validate the
# installed menu entry and metadata; clang-format: the test script checks the formatting.
# libicu-dev: the tests' reference of Unicode case folding; gawk: the benchmark's count of
# characters in a UTF-8 locale.
packages=(qt6-base-dev qt6-charts-dev cmake ninja-build g++ libgtest-dev fonts-liberation mawk gawk libicu-dev dpkg-dev
          desktop-file-utils appstream clang-format)
bash scripts/install-packages.sh "${packages[@]}"

werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORRELIN_WERROR=$werror
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build --parallel 2 "${targets[@]}"
