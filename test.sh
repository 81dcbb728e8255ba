#!/usr/bin/env bash
# Sets everything up and runs every test.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
"$top/scripts/setup.sh"
cd "$top/build"
# Nobody can answer a dialog in a test run.
export MOSSVALE_NO_DIALOGS=1
# No sound device in CI: SDL's dummy audio driver stands in.
if ! aplay -l >/dev/null 2>&1 || ! aplay -l 2>/dev/null | grep -q card; then
  export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)" "$@"
fi
exec ctest --output-on-failure -j "$(nproc)" "$@"
