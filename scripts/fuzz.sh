#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang 14's libFuzzer (into ./build-fuzz; installs clang
# when it is missing) and runs each for SECONDS (default 30), two at a time, from its seed corpus in
# tests/fuzz/corpus/<target> plus what earlier runs found in build-fuzz/corpus/<target>.
# A crash, a sanitizer report, a timeout or a disagreement with a target's reference fails the run;
# the input that showed it is kept in build-fuzz/findings/<target>/. Each run's time is added to
# build-fuzz/fuzz-time.log.
#   bash scripts/fuzz.sh              # the CI step: 30 s a target
#   bash scripts/fuzz.sh 600          # a longer run: 10 minutes a target
#   bash scripts/fuzz.sh 60 fuzz_ini  # some targets only
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true

bash scripts/install-packages.sh clang-14 libclang-rt-14-dev

werror=OFF
[ "${CI:-}" = true ] && werror=ON
launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DQUORRELIN_FUZZ=ON -DQUORRELIN_WERROR=$werror "${launcher[@]}" > /dev/null
cmake --build build-fuzz --target quorrelin_fuzzers --parallel 2

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for folder in tests/fuzz/corpus/*/; do targets+=("$(basename "$folder")"); done
fi

export QT_QPA_PLATFORM=offscreen
# Leaks are not looked for: Qt keeps some memory to the end on purpose.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run() {
  local target=$1
  local corpus=build-fuzz/corpus/$target findings=build-fuzz/findings/$target
  mkdir -p "$corpus" "$findings"
  local started=$SECONDS
  if build-fuzz/tests/fuzz/"$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=8192 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "tests/fuzz/corpus/$target" \
    > "build-fuzz/$target.log" 2>&1; then
    echo "$target: $(grep -o 'Done [0-9]* runs' "build-fuzz/$target.log" | tail -1) in $((SECONDS - started)) s"
    status=0
  else
    echo "$target: FOUND A FAULT after $((SECONDS - started)) s (input kept in $findings/):"
    grep -E -A3 'Disagreement|ERROR|SUMMARY|runtime error' "build-fuzz/$target.log" | head -40
    status=1
  fi
  echo "$(date -u +%FT%TZ) $target $((SECONDS - started))" >> build-fuzz/fuzz-time.log
  return $status
}

failed=0
pids=()
for target in "${targets[@]}"; do
  run "$target" &
  pids+=($!)
  # Two at a time: the machines it runs on have two cores.
  if [ ${#pids[@]} -eq 2 ]; then
    for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    pids=()
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit $failed
