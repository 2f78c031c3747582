#!/usr/bin/env bash
# Shared by ./run and ./test: install what is missing, configure and build.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

install_packages() {
  local missing=()
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done < "$top/packages.txt"
  [[ ${#missing[@]} -eq 0 ]] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# The tests read and write numbers under a German and a French locale (decimal comma); they
# skip those cases where the locale is missing, so generate them here.
install_test_locales() {
  local sudo=() have
  [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  have=$(locale -a 2>/dev/null || true)
  for loc in de_DE fr_FR; do
    grep -qix "$loc.utf-\?8" <<<"$have" && continue
    echo "Generating locale $loc.UTF-8"
    "${sudo[@]}" localedef -i "$loc" -f UTF-8 "$loc.UTF-8" || echo "Could not generate $loc.UTF-8; its tests are skipped"
  done
}

build() {
  local dir=$1 type=$2
  cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
  cmake --build "$dir" --parallel "${BV_JOBS:-$(nproc)}"
}
