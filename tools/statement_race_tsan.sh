#!/bin/sh
# Builds the accounts tests with ThreadSanitizer in build-tsan/ and runs the statement worker's
# tests (the race of pauses and resumes among them) under it. Exits non-zero when a test fails
# or ThreadSanitizer reports a race in the program's own code.
#   tools/statement_race_tsan.sh [jobs, 4]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-4}
build="$here/build-tsan"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$build" -j "$jobs" --target test_accounts
# Qt and the system libraries are not built with ThreadSanitizer: what happens inside them is not
# ours to judge (their own locks are invisible to it).
supp="$build/tsan.supp"
cat >"$supp" <<'SUPP'
called_from_lib:libQt6Core.so.6
called_from_lib:libQt6Gui.so.6
called_from_lib:libQt6Widgets.so.6
called_from_lib:libQt6PrintSupport.so.6
called_from_lib:libfontconfig.so.1
called_from_lib:libglib-2.0.so.0
race:libQt6Core.so.6
race:libQt6Gui.so.6
race:libQt6Widgets.so.6
race:libQt6PrintSupport.so.6
race:libfontconfig.so.1
race:libfreetype.so.6
race:libglib-2.0.so.0
SUPP
log="$build/tsan.log"
set +e
QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="suppressions=$supp halt_on_error=0 second_deadlock_stack=1 log_path=$log.part" \
  "$build/tests/test_accounts" --gtest_filter='BatchTest.*'
status=$?
set -e
cat "$log.part".* >"$log" 2>/dev/null || : >"$log"
rm -f "$log.part".*
races=$(grep -c "WARNING: ThreadSanitizer" "$log" || true)
echo "tests exit status $status; ThreadSanitizer warnings: $races (details in $log)"
[ "$status" -eq 0 ] && [ "$races" -eq 0 ]
