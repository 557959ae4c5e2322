#!/usr/bin/env bash
# Runs the browser build's test suites (web/WebTests.cmake) under node, one
# line per suite with its passed and failed counts; any failure, or a suite
# that does not finish, fails the run.
#
#   web/run-wasm-tests.sh [BUILD_DIR]    (default build/web)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/web}"
list="$build/wasm-tests.txt"
[ -f "$list" ] || { echo "wasm tests: no $list (configure with CYCLONE_BUILD_TESTS=ON)" >&2; exit 1; }

# Tests that need what Emscripten's in-memory file system does not have, by
# suite: FIFOs (mkfifo fails), file locks between two handles (a second
# store is not read-only), links to devices, sparse files of 40 GB, and the
# desktop's errno where a folder's place holds a file (it reports another).
declare -A skip
skip[platform_core_tests]="OutputFileTest.WhatIsNotARegularFileIsRefusedAndLeftAlone"
skip[platform_storage_tests]="PreferenceStoreHostileFolderTest.AFifoInTheStoresPlaceIsMovedAsideWithoutHanging"
skip[platform_storage_tests]+=":PreferenceStoreHostileFolderTest.ASecondCopyOnTheFolderPlaysReadOnlyAndNeverOverwrites"
skip[platform_storage_tests]+=":*PreferenceStoreHostileCaseTest.*/SharedMemoryIsAFifo"
skip[platform_storage_tests]+=":*PreferenceStoreHostileCaseTest.*/StoreIsALinkToDevZero"
skip[platform_storage_tests]+=":DataFolderTest.UncreatableFolderIsAnErrorNamingPathAndReason"
skip[platform_sdk_tests]="FileAnalyticsSinkTest.AnOutboxThatIsNotARegularFileIsRefusedWithoutWaiting"
skip[platform_sdk_tests]+=":FileAnalyticsSinkTest.AFifoWithAReaderIsRefusedToo"
skip[content_tests]="ContentFileTest.AFileLargerThanItsKindMayBeIsRefusedUnread"
skip[content_tests]+=":ContentFileTest.*Fifo*"

failed=0
while read -r suite; do
  [ -n "$suite" ] || continue
  program="$(find "$build/tests" -maxdepth 1 -name "$suite.js" | head -1)"
  [ -n "$program" ] || { echo "wasm tests: $suite was not built" >&2; failed=1; continue; }
  filter="*"
  [ -n "${skip[$suite]:-}" ] && filter="*:-${skip[$suite]}"
  log="$build/tests/$suite.log"
  status=0
  # Emscripten 3.1.6's output runs under node 20 only without its fetch.
  # From its own folder, where node looks for the packed content (.data).
  (cd "$(dirname "$program")" && timeout 600 node --no-experimental-fetch "$suite.js" \
    --gtest_filter="$filter" --gtest_brief=1) >"$log" 2>&1 || status=$?
  passed="$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' "$log" | tail -1)"
  failures="$(grep -c '^\[  FAILED  \] .* ([0-9]* ms)$' "$log" || true)"
  skipped="$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) test.*/\1/p' "$log" | tail -1)"
  left_out=0
  [ -n "${skip[$suite]:-}" ] && left_out="$(tr ':' '\n' <<<"${skip[$suite]}" | wc -l)"
  echo "wasm tests: $suite: ${passed:-0} passed, ${failures:-0} failed," \
    "${skipped:-0} skipped, $left_out filter(s) left out"
  if [ "$status" -ne 0 ] || [ -z "$passed" ]; then
    failed=1
    grep -E '^\[  FAILED  \]|Failure|error|Aborted' "$log" | head -40 >&2 || tail -20 "$log" >&2
  fi
done <"$list"
exit "$failed"
