#!/usr/bin/env bash
# Fails when a library calls a function that only a library above it defines: the link graph's
# one direction, seen in the built static libraries (an upward call declared by hand, without an
# include, shows here). Usage: check_links.sh <build directory>
set -euo pipefail
build="${1:?build directory}"
order=(platform platform_qt core ui print clients documents accounts shell)
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

for name in "${order[@]}"; do
  lib="$build/libbv_$name.a"
  [[ -f "$lib" ]] || { echo "missing $lib"; exit 1; }
  nm -g --defined-only "$lib" 2>/dev/null | awk 'NF == 3 && $2 ~ /^[TDBRVWu]$/ { print $3 }' | sort -u >"$tmp/$name.def"
  nm -u "$lib" 2>/dev/null | awk 'NF == 2 { print $2 }' | sort -u >"$tmp/$name.undef"
  # What the library needs and does not define itself.
  comm -23 "$tmp/$name.undef" "$tmp/$name.def" >"$tmp/$name.need"
done

status=0
for ((i = 0; i < ${#order[@]}; ++i)); do
  low="${order[i]}"
  for ((j = i + 1; j < ${#order[@]}; ++j)); do
    high="${order[j]}"
    upward="$(comm -12 "$tmp/$low.need" "$tmp/$high.def")"
    # A symbol that some library at or below defines too is no call upward.
    for ((k = 0; k < i; ++k)); do
      [[ -n "$upward" ]] || break
      upward="$(comm -23 <(printf '%s\n' "$upward") "$tmp/${order[k]}.def")"
    done
    if [[ -n "$upward" ]]; then
      status=1
      echo "bv_$low calls into bv_$high:"
      printf '%s\n' "$upward" | c++filt | sed 's/^/  /' | head -20
    fi
  done
done
exit $status
