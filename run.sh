#!/usr/bin/env bash
# Builds and starts the program: on a fresh Debian 12 machine, as root, it first installs
# what is missing (apt-get); as another user it prints the one line to run instead.
# Then a release build of the program and its tools only (no tests, no benchmarks), the
# demo sound tree where it is missing, and the program itself.
set -euo pipefail
cd "$(dirname "$0")"

# The build, and what this script and tools/make_sounds.sh call: tools/check_packages.py
# checks it. The release build leaves the tests and benchmarks out.
packages=(build-essential cmake pkg-config nlohmann-json3-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
          libmpg123-dev libasound2-dev fonts-dejavu-core espeak-ng lame sox)
source tools/packages.sh
ensure_packages "${packages[@]}"

jobs=$(nproc 2>/dev/null || echo 4)
echo "== release build"
cmake --preset release >/dev/null
cmake --build --preset release -j "${jobs}"

# The demo sounds: speech and effects made on this machine, only those not there yet.
if [ -x tools/make_sounds.sh ]; then
    tools/make_sounds.sh build/release ||
        echo "run.sh: the demo sounds could not all be made; the program runs, silent where they are missing" >&2
else
    echo "run.sh: tools/make_sounds.sh is not there; the program runs without its demo sounds" >&2
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display to open a window on (DISPLAY is not set)" >&2
    exit 1
fi
exec build/release/bin/companion
