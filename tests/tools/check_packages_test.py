#!/usr/bin/env python3
"""tools/check_packages.py on small fixture trees: each case writes a script with its
install list (and any files it calls) into a fresh folder, runs the check there, and
compares its exit status and output with what the user must see.

    check_packages_test.py CHECK_SCRIPT
"""
import os
import subprocess
import sys
import tempfile

# name, files of the fixture tree, expected exit status, expected output lines
CASES = [
    (
        "a program from an unlisted package",
        {"run.sh": "packages=(sox)\nsox -n out.wav synth 1 sine 440\nxwd -root -silent | sox - x.wav\n"},
        1,
        ["check_packages: run.sh calls xwd, which comes from x11-apps: "
         "not in the packages of run.sh nor among their dependencies"],
    ),
    (
        "the same program once its package is listed",
        {"run.sh": "packages=(sox\n          x11-apps)  # xwd\nxwd -root -silent | sox - x.wav\n"},
        0,
        ["check_packages: 2 programs, each installed by its script's list"],
    ),
    (
        "a program of a dependency of a listed package, and of the base system",
        {"run.sh": "packages=(imagemagick)\nconvert a.png b.png\nsed -n 1p a | awk 1 >/dev/null 2>&1\n"},
        0,
        ["check_packages: 3 programs, each installed by its script's list"],
    ),
    (
        "calls inside a substitution, after a wrapper and in a trap",
        {"run.sh": 'packages=(sox)\nn="$(xdotool getmouselocation)"\n'
                   "timeout 5 convert a b\ntrap 'xwd -root' EXIT\n"},
        1,
        ["check_packages: run.sh calls convert, which comes from imagemagick-6.q16: "
         "not in the packages of run.sh nor among their dependencies",
         "check_packages: run.sh calls xdotool, which comes from xdotool: "
         "not in the packages of run.sh nor among their dependencies",
         "check_packages: run.sh calls xwd, which comes from x11-apps: "
         "not in the packages of run.sh nor among their dependencies"],
    ),
    (
        "a call from python fed on a here-document",
        {"run.sh": "packages=(python3)\npython3 - <<'EOF'\nimport subprocess\n"
                   'subprocess.run(["xdotool", "getmouselocation"])\nEOF\n'},
        1,
        ["check_packages: run.sh calls xdotool, which comes from xdotool: "
         "not in the packages of run.sh nor among their dependencies"],
    ),
    (
        "a call in a script the covered script runs",
        {"run.sh": "packages=(sox)\ntools/helper.sh a\n",
         "tools/helper.sh": "#!/usr/bin/env bash\nxdotool key a\n"},
        1,
        ["check_packages: tools/helper.sh calls xdotool, which comes from xdotool: "
         "not in the packages of run.sh nor among their dependencies"],
    ),
    (
        "a test's command line in C++, under the test script's list",
        {"test.sh": "packages=(sox)\n",
         "tests/MakeTone.h": '#include <cstdlib>\nint tone() { return std::system("sox -n a.wav synth 1 sine 440 '
                             '| xwd -root"); }\n'},
        1,
        ["check_packages: tests/MakeTone.h calls xwd, which comes from x11-apps: "
         "not in the packages of test.sh nor among their dependencies"],
    ),
    (
        "functions, builtins, case patterns and data are not programs",
        {"run.sh": "packages=(sox)\nxwd() { :; }\nmake() { read -r x; }\nmake\n"
                   'case "$1" in\n    xdotool | convert) sox -n a.wav ;;\n    *) xwd ;;\nesac\n'
                   "cat <<EOF\nxdotool key a\nEOF\n"},
        0,
        ["check_packages: 2 programs, each installed by its script's list"],
    ),
    (
        "a program this machine does not have",
        {"run.sh": "packages=(sox)\nno-such-program-here --help\n"},
        1,
        ["check_packages: run.sh calls no-such-program-here, which is not installed on this machine"],
    ),
    (
        "a listed package that is not installed",
        {"run.sh": "packages=(sox no-such-package-here)\nsox -n a.wav\n"},
        1,
        ["check_packages: run.sh: the listed package no-such-package-here is not installed (run run.sh first)"],
    ),
]


def main():
    check = sys.argv[1]
    failures = 0
    for name, files, status, lines in CASES:
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w") as f:
                    f.write("#!/usr/bin/env bash\n" + text if path.endswith(".sh") and not text.startswith("#!") else text)
            run = subprocess.run([sys.executable, check, "--root", root], capture_output=True, text=True)
        got = run.stdout.splitlines()
        if run.returncode != status or got != lines:
            failures += 1
            print(f"FAIL: {name}: status {run.returncode} (expected {status})")
            print("  output:   " + "\n            ".join(got + run.stderr.splitlines()))
            print("  expected: " + "\n            ".join(lines))
    print(f"{len(CASES) - failures} of {len(CASES)} cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
