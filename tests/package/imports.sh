#!/usr/bin/env bash
# Every program and DLL in the release ZIP imports only DLLs that Windows
# itself provides or that the ZIP ships: a DLL that only the build machine has
# (a compiler runtime, say) stops the program on a clean Windows.
#   imports.sh CMAKE OBJDUMP ZIP SYSTEM_DLL...
set -uo pipefail
cmake=$1 objdump=$2 zip=$3
shift 3
work=$(mktemp -d "${TMPDIR:-/tmp}/suite-imports.XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd "$work" && "$cmake" -E tar xf "$zip") || { echo "cannot unpack $zip"; exit 1; }

mapfile -d '' files < <(find "$work" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0 | sort -z)
[[ ${#files[@]} -gt 0 ]] || { echo "$zip holds no programs"; exit 1; }
allowed=" "
for dll in "$@"; do allowed+="${dll,,} "; done
for file in "${files[@]}"; do
  [[ ${file,,} == *.dll ]] && allowed+="$(basename "${file,,}") "
done

failed=0
for file in "${files[@]}"; do
  name=${file#"$work"/}
  imports=$("$objdump" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
  if [[ -z $imports ]]; then
    echo "$name: no import table"
    failed=1
    continue
  fi
  while read -r dll; do
    if [[ $allowed != *" ${dll,,} "* ]]; then
      echo "$name imports $dll, which a clean Windows does not have"
      failed=1
    fi
  done <<< "$imports"
  echo "$name: $(tr '\n' ' ' <<< "$imports")"
done
exit $failed
