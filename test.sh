#!/usr/bin/env bash
# Installs what the build and the tests need (once, only what is missing), checks that
# every program the scripts and tests call comes from a listed package, then builds and
# runs the whole test suite twice: a normal build and an AddressSanitizer +
# UndefinedBehaviorSanitizer build, then fuzzes the content loader for 30 s. Every part
# runs even when one before it fails; a summary of all ends the output, and the exit
# status is non-zero if anything failed.
set -uo pipefail
cd "$(dirname "$0")"

# What the scripts under tests/ and tools/ and this one call must come from these (or
# their dependencies): tools/check_packages.py checks it.
packages=(build-essential cmake pkg-config git googletest libgtest-dev nlohmann-json3-dev
          libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libmpg123-dev libasound2-dev fonts-dejavu-core
          espeak-ng lame sox xvfb x11-apps xdotool imagemagick python3
          clang libclang-rt-14-dev)
source tools/packages.sh
ensure_packages "${packages[@]}" || exit 1

jobs=$(nproc 2>/dev/null || echo 4)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
summary=()
failed=0
# note ok|fail TEXT: one line of the summary.
note() {
    summary+=("$2")
    [ "$1" = ok ] || failed=1
}

echo "== package check"
if python3 tools/check_packages.py; then
    note ok "package check: passed"
else
    note fail "package check: FAILED (a program called by a script comes from no listed package)"
fi

built=()
for preset in debug sanitize; do
    echo "== ${preset} build"
    if cmake --preset "${preset}" >/dev/null && cmake --build --preset "${preset}" -j "${jobs}"; then
        built+=("${preset}")
    fi
done

# The demo sounds are what the desktop test hears; make them if they are missing.
for preset in "${built[@]}"; do
    tools/make_sounds.sh "build/${preset}" && break
done

# Runs one suite: suite PRESET TITLE [NAME=VALUE...] [-- CTEST_ARGS...]. Its summary
# line says how many tests ran or failed, or that its build failed.
suite() {
    local preset=$1 title=$2 vars=() args=()
    shift 2
    while [ $# -gt 0 ] && [ "$1" != -- ]; do vars+=("$1"); shift; done
    [ $# -gt 0 ] && shift && args=("$@")
    echo "== ${title}"
    case " ${built[*]} " in
        *" ${preset} "*) ;;
        *) note fail "${title}: FAILED (the ${preset} build failed)"; return ;;
    esac
    local log="${logs}/${preset}" counts
    env "${vars[@]}" ctest --preset "${preset}" -j "${jobs}" "${args[@]}" 2>&1 | tee "${log}"
    local status=${PIPESTATUS[0]}
    counts=$(grep -o '[0-9]* tests\? failed out of [0-9]*' "${log}" | tail -n 1)
    if [ "${status}" -eq 0 ]; then
        note ok "${title}: passed (${counts##* } tests)"
    else
        note fail "${title}: FAILED (${counts:-ctest did not finish})"
    fi
}
# The sound tree is made above, so the desktop test must hear the pop.
suite debug "debug tests" DESKTOP_AUDIO_CHECK=strict
# The desktop test runs the real program under X; the sanitizers watch everything else.
suite sanitize "sanitizer tests" ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 -- -LE desktop

# The content loader under libFuzzer for 30 s (its own clang build, build/fuzz), seeded with
# the real content. An input that ends in anything but a content error (a crash, another
# exception, a leak, over 2 GB or 10 s) is kept in build/fuzz/findings/; once its fault is
# fixed it belongs in tests/fuzz/found/, which the suites above run.
echo "== content fuzzing"
if cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j "${jobs}"; then
    mkdir -p "${logs}/corpus" build/fuzz/findings
    cp content/*.json "${logs}/corpus/"
    # The fuzzer ends itself after 30 s; the time-out is only for a fuzzer that cannot.
    if timeout -k 5 90 build/fuzz/bin/content_fuzz -max_total_time=30 -rss_limit_mb=2048 -timeout=10 \
        -dict=tests/fuzz/content.dict -artifact_prefix=build/fuzz/findings/ "${logs}/corpus" \
        >"${logs}/fuzz.log" 2>&1; then
        note ok "content fuzzing: passed ($(grep -o 'Done [0-9]* runs' "${logs}/fuzz.log" | tail -n 1 | cut -d' ' -f2) inputs in 30 s)"
    else
        tail -n 40 "${logs}/fuzz.log"
        note fail "content fuzzing: FAILED (the input is in build/fuzz/findings/)"
    fi
else
    note fail "content fuzzing: FAILED (the fuzz build failed)"
fi

echo "== summary"
printf '   %s\n' "${summary[@]}"
if [ "$failed" -ne 0 ]; then
    echo "== some checks FAILED"
    exit 1
fi
echo "== all tests passed"
