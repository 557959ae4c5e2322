#!/usr/bin/env bash
# Checks that every tracked C++ file of ours is laid out as .clang-format
# says: prints each file that differs and exits 1 if there is any, 0 if none.
# Changes nothing; `clang-format -i FILE` fixes a file it lists.
#
#   tools/format-check.sh            every tracked .cpp / .hpp
#   tools/format-check.sh -v         also clang-format's own report per file
set -euo pipefail
cd "$(dirname "$0")/.."

verbose=0
if [[ "${1:-}" == "-v" ]]; then verbose=1; fi

format="${CLANG_FORMAT:-clang-format}"
if ! command -v "$format" >/dev/null; then
  echo "format-check: $format is not installed (apt-get install clang-format)" >&2
  exit 2
fi

folders=(app base bench content framework fuzz game platform tests tools web)
differ=0
checked=0
# Tracked files only (never build/ or a stray local file); NUL-separated, so
# any file name is safe.
while IFS= read -r -d '' file; do
  [[ -f "$file" ]] || continue  # deleted in the work tree, not yet committed
  checked=$((checked + 1))
  if ! report="$("$format" --dry-run -Werror "$file" 2>&1)"; then
    echo "$file"
    if ((verbose)); then echo "$report" | head -20; fi
    differ=$((differ + 1))
  fi
done < <(git ls-files -z -- "${folders[@]/%//*.cpp}" "${folders[@]/%//*.hpp}")

if ((differ)); then
  echo "format-check: $differ of $checked files differ from .clang-format" >&2
  exit 1
fi
echo "format-check: all $checked files match .clang-format"
