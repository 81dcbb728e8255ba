#!/usr/bin/env bash
# Builds the game, its tools and tests with the address and undefined-behaviour
# sanitizers in build-sanitized/ and runs the whole suite there. Arguments go to
# ctest (for example -R Scene). The suppressions are scripts/sanitizers.supp.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build-sanitized"
jobs="${JOBS:-$(nproc)}"

"$top/scripts/setup.sh" >/dev/null
if [ ! -f "$build/build.ninja" ]; then
  # The fuzz targets are sanitized builds of their own: the normal suite runs them.
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOSSVALE_SANITIZE=ON -DMOSSVALE_FUZZ=OFF
fi
cmake --build "$build" -j "$jobs"

# Each sanitizer takes the lines of its own kinds from the one file.
supp="$top/scripts/sanitizers.supp"
grep -E '^leak:' "$supp" >"$build/lsan.supp"
grep -E '^[a-z-]+:' "$supp" | grep -vE '^leak:' >"$build/ubsan.supp"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$build/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="suppressions=$build/ubsan.supp:print_stacktrace=1:halt_on_error=1"

# A failed test runs up to twice more: the leak checker's own tracer now and
# then faults at a process's exit while Mesa's threads end ("LeakSanitizer has
# encountered a fatal error"), which is no finding, and on a busy machine some
# tests of the device do so in one run of three; a real report fails every time.
repeat=(--repeat until-pass:3)

cd "$build"
export MOSSVALE_NO_DIALOGS=1
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs" --timeout 900 "${repeat[@]}" "$@"
fi
exec ctest --output-on-failure -j "$jobs" --timeout 900 "${repeat[@]}" "$@"
