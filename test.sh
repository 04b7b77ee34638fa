#!/usr/bin/env bash
# Builds and runs every test twice: a normal build, then one with
# AddressSanitizer and UndefinedBehaviorSanitizer. Warnings are errors here.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh test
jobs=$(nproc)

echo "== format"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h'
else
  find src tests bench \( -name '*.cpp' -o -name '*.h' \) -print0
fi | xargs -0 clang-format --dry-run -Werror

# A build directory made here is a unity build, which compiles a clean tree in
# two thirds of the time or less; one that exists already keeps what it was
# made with (a developer's single-file rebuilds are quicker without).
configure() {
  local preset=$1 dir=$2
  local unity=()
  [ -e "$dir/CMakeCache.txt" ] || unity=(-DCMAKE_UNITY_BUILD=ON)
  cmake --preset "$preset" -DZOLMER_WERROR=ON "${unity[@]}" >/dev/null
}

for preset in release asan-ubsan; do
  echo "== $preset"
  dir=build
  [ "$preset" = asan-ubsan ] && dir=build-asan
  configure "$preset" "$dir"
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs" --no-tests=error
  if [ "$preset" = release ]; then
    echo "== package"
    tools/check-package.sh build
  fi
done

# A short soak in both builds; a long one is, for example,
#   build/zolmer-soak --seeds 1-1000 --commands 1000
echo "== soak"
build/zolmer-soak --seeds 1-30 --commands 2000
build-asan/zolmer-soak --seeds 1-8 --commands 500

# Each fuzzer for a short while, from seeds made of the scenario scripts. A long
# run, for example ten minutes of the Sim fuzzer on 8 processes:
#   build-fuzz/fuzz_sim -max_total_time=600 -jobs=8 -workers=8 build-fuzz/corpus/sim
echo "== fuzz"
configure fuzz build-fuzz
cmake --build --preset fuzz -j"$jobs"
corpus=build-fuzz/corpus
mkdir -p "$corpus/script" "$corpus/sim"
scripts=(tests/scenarios/*.script)
cp "${scripts[@]}" "$corpus/script/"
build-fuzz/zolmer-fuzz-corpus "$corpus/sim" "${scripts[@]}"
for fuzzer in script_reader sim; do
  dir=$corpus/sim
  [ "$fuzzer" = script_reader ] && dir=$corpus/script
  if ! build-fuzz/fuzz_$fuzzer -max_total_time=20 -print_final_stats=1 "$dir" >"build-fuzz/fuzz_$fuzzer.log" 2>&1; then
    tail -40 "build-fuzz/fuzz_$fuzzer.log"
    exit 1
  fi
  grep -E "^(Done|stat::number_of_executed_units)" "build-fuzz/fuzz_$fuzzer.log"
done

# The browser build, driven in headless Chromium against the release build's headless back end.
echo "== web"
tests/web/run.sh
