#!/usr/bin/env bash
# Installs the packages, checks the C++ layout, then builds and runs every
# test with warnings as errors: with g++ (the shipped configuration), the
# browser build in node and headless Chromium, with
# clang++ 14 under AddressSanitizer and UndefinedBehaviorSanitizer (every test, then a headless
# autoplay session of several levels; any report fails the run), and the
# framework with its Markdown log switched on.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs="$(nproc)"

# One layout for every C++ file (.clang-format); a file that differs fails
# the run before anything is built.
bash tools/format-check.sh

cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

# The browser build: the game for WebAssembly (Bullet and SQLite from a cache
# outside the tree after the first run), the node program's headless
# autoplay against build/ci's, and the page in headless Chromium played by
# touch (tools/web.sh; a missing Emscripten or Chromium fails here).
bash tools/web.sh --test

# The sanitizers stop a process at its first report (-fno-sanitize-recover),
# so a report fails its test, or the session below, with a nonzero status.
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake --preset ci-clang
cmake --build --preset ci-clang -j "$jobs"
ctest --preset ci-clang -j "$jobs"
sessionDir="$(mktemp -d)"
build/ci-clang/app/cyclone --headless --autoplay --levels 3 --data-dir "$sessionDir"
rm -rf "$sessionDir"
unset ASAN_OPTIONS UBSAN_OPTIONS

cmake --preset logs -DCYCLONE_WERROR=ON
cmake --build --preset logs -j "$jobs" --target framework_tests base_tests
ctest --preset logs -j "$jobs" -R '^(CoreManager|MarkdownLog|CallerIdentity|Actor|Manager|Bus|Entity|Singleton|TimedDebug)'

# The fuzz targets of the content, settings, stored-record and input-script
# readers, 15 s each under ASan and UBSan, from the clang build above
# (tools/fuzz.sh alone builds a coverage-instrumented tree and runs longer).
CYCLONE_FUZZ_BUILD=build/ci-clang bash tools/fuzz.sh 15 "$jobs"
