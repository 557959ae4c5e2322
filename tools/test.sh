#!/usr/bin/env bash
# Installs the packages, then builds and runs every test with warnings as
# errors: with g++ (the shipped configuration), with clang++ 14, and the
# framework with its Markdown log switched on.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs="$(nproc)"

cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

cmake --preset ci-clang
cmake --build --preset ci-clang -j "$jobs"
ctest --preset ci-clang -j "$jobs"

cmake --preset logs -DCYCLONE_WERROR=ON
cmake --build --preset logs -j "$jobs" --target framework_tests base_tests
ctest --preset logs -j "$jobs" -R '^(CoreManager|MarkdownLog|CallerIdentity|Actor|Manager|Bus|Entity|Singleton|TimedDebug)'

# The fuzz targets of the content, settings, stored-record and input-script
# readers, 15 s each under ASan and UBSan (tools/fuzz.sh runs them longer).
bash tools/fuzz.sh 15 "$jobs"
