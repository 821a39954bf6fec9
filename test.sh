#!/usr/bin/env bash
# Installs what the build and the tests need (once, only what is missing), then builds
# and runs the whole test suite twice: a normal build and an AddressSanitizer +
# UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake pkg-config git googletest libgtest-dev libbenchmark-dev nlohmann-json3-dev
          libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libmpg123-dev fonts-dejavu-core
          espeak-ng lame sox xvfb x11-utils xdotool imagemagick python3)
source tools/packages.sh
ensure_packages "${packages[@]}"

jobs=$(nproc 2>/dev/null || echo 4)
for preset in debug sanitize; do
    echo "== ${preset} build"
    cmake --preset "${preset}" >/dev/null
    cmake --build --preset "${preset}" -j "${jobs}"
done

# The demo sounds are what the desktop test hears; make them if they are missing.
if [ -x tools/make_sounds.sh ]; then
    tools/make_sounds.sh build/debug
fi

echo "== debug tests"
# The sound tree is made above, so the desktop test must hear the pop.
DESKTOP_AUDIO_CHECK=strict ctest --preset debug -j "${jobs}"
echo "== sanitizer tests"
# The desktop test runs the real program under X; the sanitizers watch everything else.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --preset sanitize -j "${jobs}" -LE desktop
echo "== all tests passed"
