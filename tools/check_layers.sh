#!/usr/bin/env bash
# Fails when a file includes a header of a library above its own. The libraries, lowest first:
# platform, its Qt backend (platform/qt, private to the layer), core, ui, print, clients,
# documents, accounts, shell. A test folder stands where its library stands and may use
# tests/support; a support file serves the areas that include it, and the link of each test
# program (its area's library only) keeps it to them. Usage: check_layers.sh [top of the source tree]
set -euo pipefail
top="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$top"

status=0
# "file:line:#include "x/y.h"" for every quoted include of src/ and tests/.
grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' src tests |
  awk -F: '
    BEGIN {
      n = split("platform platform/qt core ui print clients documents accounts shell", order, " ")
      for (i = 1; i <= n; ++i) rank[order[i]] = i
      bad = 0
    }
    # The library a path names: "platform/qt" for the backend, else its first folder.
    function library(path,   parts, k) {
      k = split(path, parts, "/")
      if (parts[1] == "platform" && k > 2 && parts[2] == "qt") return "platform/qt"
      if (parts[1] == "platform_qt") return "platform/qt"
      return parts[1]
    }
    {
      file = $1; line = $2
      text = substr($0, length($1) + length($2) + 3)
      match(text, /"[^"]+"/)
      header = substr(text, RSTART + 1, RLENGTH - 2)
      path = file; sub(/^(src|tests)\//, "", path)
      own = library(path)
      target = library(header)
      if (!(own in rank) || !(target in rank)) next
      upward = rank[target] > rank[own]
      # Only the layer itself sees its Qt backend.
      if (target == "platform/qt" && own != "platform/qt") upward = 1
      if (upward) {
        printf "%s:%s: %s includes %s, a library above it\n", file, line, own, header
        bad = 1
      }
    }
    END { exit bad }
  ' || status=1

if grep -n "LINK_INTERFACE_MULTIPLICITY" CMakeLists.txt tests/CMakeLists.txt; then
  echo "CMakeLists.txt: the libraries form no cycle, so no link multiplicity is needed"
  status=1
fi
exit $status
