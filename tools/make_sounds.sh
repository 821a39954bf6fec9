#!/usr/bin/env bash
# Makes the demo sound tree beside the content: every file the book can open that is
# not there yet. Speech says which file it is (espeak-ng, encoded with lame); the pop,
# the click and the two feedback sounds are short effects made with sox.
#
#   tools/make_sounds.sh BUILD_DIR [APP_DIR]     (BUILD_DIR holds bin/soundlist)
set -euo pipefail
build_dir=${1:?usage: make_sounds.sh BUILD_DIR [APP_DIR]}
app_dir=${2:-$(cd "$(dirname "$0")/.." && pwd)}
soundlist="$build_dir/bin/soundlist"
[ -x "$soundlist" ] || { echo "make_sounds.sh: $soundlist is not built" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$soundlist" --app "$app_dir" > "$work/list"

make_one() {
    local path=$1 words=$2
    # Only plain relative paths inside the application's folder are written.
    case "$path" in
        /* | *..* | *\\* | "") echo "make_sounds.sh: refusing path '$path'" >&2; return 1 ;;
    esac
    local out="$app_dir/$path"
    [ -s "$out" ] && return 0
    mkdir -p "$(dirname "$out")"
    local tmp
    tmp=$(mktemp "$work/XXXXXX")
    case "$(basename "$path")" in
        pop.mp3)    sox -n -r 44100 -c 1 "$tmp.wav" synth 0.08 sine 900:300 fade 0 0.08 0.05 vol 0.6 ;;
        button.mp3) sox -n -r 44100 -c 1 "$tmp.wav" synth 0.04 square 1800 fade 0 0.04 0.03 vol 0.4 ;;
        true.mp3)   sox -n -r 44100 -c 1 "$tmp.wav" synth 0.15 sine 660 : synth 0.15 sine 880 : synth 0.3 sine 1320 fade 0 0.3 0.2 vol 0.5 ;;
        false.mp3)  sox -n -r 44100 -c 1 "$tmp.wav" synth 0.25 sawtooth 220 : synth 0.4 sawtooth 150 fade 0 0.4 0.2 vol 0.4 ;;
        *)          espeak-ng -s 150 -w "$tmp.wav" -- "$words" ;;
    esac
    lame --quiet -b 64 "$tmp.wav" "$out.part"
    mv "$out.part" "$out"
    rm -f "$tmp" "$tmp.wav"
}
export -f make_one
export app_dir work

# How many of the listed files are there (not empty) under the application's folder.
present() {
    local n=0 path
    while IFS=$'\t' read -r path _; do
        [ -s "$app_dir/$path" ] && n=$((n + 1))
    done < "$work/list"
    echo "$n"
}
total=$(wc -l < "$work/list")
before=$(present)
# One job per file, on every core; tab-separated lines keep the words in one piece.
tr '\t\n' '\0\0' < "$work/list" |
    xargs -0 -n 2 -P "$(nproc 2>/dev/null || echo 4)" bash -c 'make_one "$1" "$2"' _
after=$(present)
echo "make_sounds.sh: made $((after - before)) sound files, $before were already there ($total in all, under $app_dir)"
