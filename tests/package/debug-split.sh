#!/usr/bin/env bash
# The programs in the release ZIP carry no debug information and no symbols;
# each links by name and CRC to its debug file in the debug ZIP beside the
# package, which holds the full debug information of that very build.
#   debug-split.sh CMAKE OBJDUMP OBJCOPY ZIP DEBUG_ZIP
set -uo pipefail
cmake=$1 objdump=$2 objcopy=$3 zip=$4 debug_zip=$5
work=$(mktemp -d "${TMPDIR:-/tmp}/suite-debug.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/release" "$work/debug"
(cd "$work/release" && "$cmake" -E tar xf "$zip") || { echo "cannot unpack $zip"; exit 1; }
(cd "$work/debug" && "$cmake" -E tar xf "$debug_zip") || { echo "cannot unpack $debug_zip"; exit 1; }

# CRC-32 as the debug link stores it: the one gzip writes in its trailer.
crc32() { gzip -1 -c "$1" | tail -c8 | head -c4 | od -An -tx4 | tr -d ' '; }

mapfile -d '' files < <(cd "$work/release" && find . -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0 | sort -z)
[[ ${#files[@]} -gt 0 ]] || { echo "$zip holds no programs"; exit 1; }
failed=0
fail() { echo "$1"; failed=1; }
inside=$(cd "$work/release" && find . -name '*.debug')
[[ -n $inside ]] && fail "debug files inside the ZIP: $inside"
for file in "${files[@]}"; do
  name=${file#./}
  program="$work/release/$name"
  sections=$("$objdump" -h "$program" | awk '$2 ~ /^\./ {print $2}')
  grep -q '^\.debug_' <<< "$sections" && fail "$name: carries debug sections: $(grep '^\.debug_' <<< "$sections" | tr '\n' ' ')"
  [[ $("$objdump" -f "$program") == *HAS_SYMS* ]] && fail "$name: carries a symbol table"
  if ! grep -qx '\.gnu_debuglink' <<< "$sections"; then
    fail "$name: no debug link"
    continue
  fi
  "$objcopy" --dump-section .gnu_debuglink="$work/link" "$program" "$work/scratch" || { fail "$name: unreadable debug link"; continue; }
  linked=$(head -c "$(($(stat -c %s "$work/link") - 4))" "$work/link" | tr -d '\0')
  [[ $linked == "$(basename "$name").debug" ]] || fail "$name: links to '$linked'"
  debug="$work/debug/$(dirname "$name")/$linked"
  if [[ ! -f $debug ]]; then
    fail "$name: $linked is not in $(basename "$debug_zip")"
    continue
  fi
  want=$(tail -c4 "$work/link" | od -An -tx4 | tr -d ' ')
  got=$(crc32 "$debug")
  [[ $want == "$got" ]] || fail "$name: $linked has CRC $got, the program wants $want (another build)"
  [[ $("$objdump" -h "$debug") == *" .debug_info "* ]] || fail "$name: $linked holds no debug information"
  echo "$name: $(stat -c %s "$program") bytes, debug link $linked ($want)"
done
exit $failed
