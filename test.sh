#!/usr/bin/env bash
# Builds and runs every test twice: a normal build, then one with
# AddressSanitizer and UndefinedBehaviorSanitizer. Warnings are errors here.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
jobs=$(nproc)

echo "== format"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h'
else
  find src tests bench \( -name '*.cpp' -o -name '*.h' \) -print0
fi | xargs -0 clang-format --dry-run -Werror

for preset in release asan-ubsan; do
  echo "== $preset"
  cmake --preset "$preset" -DZOLMER_WERROR=ON >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs"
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
