#!/usr/bin/env bash
# Sets everything up and starts the game.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
"$top/scripts/setup.sh"
cd "$top/build"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting the game under a virtual display."
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ./mossvale "$@"
fi
exec ./mossvale "$@"
