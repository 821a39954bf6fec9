#!/usr/bin/env python3
"""Checks that every program the project's scripts and tests call is installed by a script.

    tools/check_packages.py [--root DIR] [--list]     (--list names every program found)

Each install list (the `packages=(...)` array of a script that runs ensure_packages)
covers a set of files: test.sh's list covers test.sh, .ci/, tests/ and tools/; run.sh's
covers run.sh; bench/run.sh's covers bench/. A local script or header that a covered file
calls, sources or includes is covered by the same list. Every external program called in
those files must belong to a listed package, to one of its hard dependencies (Depends,
Pre-Depends, taken over and over), or to the base system every Debian machine has
(Essential or Priority required). The answers come from dpkg's database, so the check
runs after the lists are installed; it calls only dpkg-query, dpkg and bash itself.

Prints one line per program that no list provides, naming the file, the program and the
package it comes from, and exits 1; exits 0 with a one-line summary otherwise.
"""
import os
import re
import shutil
import subprocess
import sys

# The install list of each script and the files it covers, relative to the root.
GROUPS = [
    ("test.sh", ["test.sh", ".ci", "tests", "tools"]),
    ("run.sh", ["run.sh"]),
    ("bench/run.sh", ["bench"]),
]

# Words in command position that run the next word as the command; the value lists the
# options that take an argument of their own.
WRAPPERS = {
    "exec": {"-a"},
    "env": {"-u", "-C", "-S"},
    "nice": {"-n"},
    "nohup": set(),
    "setsid": set(),
    "stdbuf": {"-i", "-o", "-e"},
    "timeout": {"-s", "-k", "--signal", "--kill-after"},
    "xargs": {"-n", "-P", "-I", "-d", "-L", "-s", "-E", "-a", "--max-args", "--max-procs", "--delimiter"},
    "time": set(),
    "sudo": {"-u", "-g"},
}
# timeout's first plain word is its duration, not the command.
WRAPPER_ARGS = {"timeout": 1}
RESERVED = {"if", "then", "else", "elif", "fi", "do", "done", "while", "until", "!", "{", "}", "esac", "in"}
ASSIGNMENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?\+?=")
FUNCTION_DEF = re.compile(r"^\s*(?:function\s+)?([A-Za-z_][\w-]*)\s*\(\s*\)", re.M)


def shell_builtins():
    out = subprocess.run(["bash", "-c", "compgen -b; compgen -k"], capture_output=True, text=True, check=True)
    return set(out.stdout.split()) | {"[", "[[", "]]", "."}


BUILTINS = shell_builtins()


class Calls:
    """The programs the files of one group call, each with the first file that calls it."""

    def __init__(self):
        self.programs = {}  # name -> first file that calls it
        self.loose = {}  # names that count only when this machine has them (C++ strings)
        self.functions = set()  # shell functions defined in any file of the group

    def program(self, name, where, loose=False):
        (self.loose if loose else self.programs).setdefault(name, where)


# ---- shell


def matching(text, i, opener, closer):
    """The index just past the closer that matches the opener before i, skipping quotes."""
    depth = 1
    while i < len(text):
        c = text[i]
        if c == "\\":
            i += 2
            continue
        if c == "'":
            end = text.find("'", i + 1)
            i = len(text) if end < 0 else end + 1
            continue
        if c == '"':
            i = skip_double(text, i + 1)
            continue
        if text.startswith(opener, i):
            depth += 1
            i += len(opener)
            continue
        if text.startswith(closer, i):
            depth -= 1
            i += len(closer)
            if depth == 0:
                return i
            continue
        i += 1
    return len(text)


def skip_double(text, i):
    while i < len(text) and text[i] != '"':
        if text[i] == "\\":
            i += 1
        elif text.startswith("$(", i):
            i = matching(text, i + 2, "(", ")") - 1
        i += 1
    return i + 1


def tokens(text, found_subst):
    """Splits shell text into words and operators. Command substitutions are handed to
    found_subst; a here-document's body follows its operator as a ("heredoc", body) token."""
    out = []
    pending = []  # here-document delimiters waiting for the end of the line
    i, n = 0, len(text)
    word, dynamic, in_word = [], False, False

    def end_word():
        nonlocal word, dynamic, in_word
        if in_word:
            out.append(("word", "".join(word), dynamic))
        word, dynamic, in_word = [], False, False

    while i < n:
        c = text[i]
        if c == "\\" and i + 1 < n:
            if text[i + 1] != "\n":
                word.append(text[i + 1])
                in_word = True
            i += 2
            continue
        if c == "'":
            end = text.find("'", i + 1)
            end = n if end < 0 else end
            word.append(text[i + 1 : end])
            in_word = True
            i = end + 1
            continue
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                if text[j] == "\\":
                    word.append(text[j + 1 : j + 2])
                    j += 2
                    continue
                if text.startswith("$(", j) and not text.startswith("$((", j):
                    end = matching(text, j + 2, "(", ")")
                    found_subst(text[j + 2 : end - 1])
                    dynamic = True
                    j = end
                    continue
                if text[j] in "$`":
                    dynamic = True
                word.append(text[j])
                j += 1
            in_word = True
            i = j + 1
            continue
        if c == "`":
            end = text.find("`", i + 1)
            end = n if end < 0 else end
            found_subst(text[i + 1 : end])
            dynamic = in_word = True
            i = end + 1
            continue
        if c == "$":
            in_word = dynamic = True
            if text.startswith("$((", i):
                i = matching(text, i + 3, "((", "))")
            elif text.startswith("$(", i):
                end = matching(text, i + 2, "(", ")")
                found_subst(text[i + 2 : end - 1])
                i = end
            elif text.startswith("${", i):
                i = matching(text, i + 2, "{", "}")
            else:
                word.append("$")
                i += 1
            continue
        if c == "#" and not in_word:
            end = text.find("\n", i)
            i = n if end < 0 else end
            continue
        if c in " \t":
            end_word()
            i += 1
            continue
        if c == "\n":
            end_word()
            out.append(("op", "\n"))
            i += 1
            bodies = []
            for delim, strip, at in pending:
                body = []
                while i < n:
                    end = text.find("\n", i)
                    end = n if end < 0 else end
                    line = text[i:end]
                    i = end + 1
                    if (line.lstrip("\t") if strip else line) == delim:
                        break
                    body.append(line)
                bodies.append((at, ("heredoc", "\n".join(body))))
            for at, body in reversed(bodies):
                out.insert(at, body)
            pending = []
            continue
        m = re.match(r"\d*(<<<|<<-|<<|>>|>&|<&|&>>|&>|>\||<>|<|>)|;;|&&|\|\||\|&|[;&|()]", text[i:])
        if m:
            op = m.group(0)
            # A digit inside a word (a2>b) is the word's; before a redirection it names the stream.
            if not (op[0].isdigit() and in_word):
                end_word()
                op = op.lstrip("0123456789")
                out.append(("op", op))
                i += m.end()
                if op in ("<<", "<<-"):
                    j = i
                    while j < n and text[j] in " \t":
                        j += 1
                    d = re.match(r"""(['"]?)([^\s'";&|<>()]+)\1""", text[j:])
                    if d:
                        pending.append((d.group(2), op == "<<-", len(out)))
                        i = j + d.end()
                continue
        word.append(c)
        in_word = True
        i += 1
    end_word()
    return out


REDIRECTS = {"<", ">", ">>", ">&", "<&", "&>", "&>>", ">|", "<>", "<<<", "<<", "<<-"}


def simple_commands(toks):
    """Groups tokens into simple commands: (words, heredoc bodies, ended by)."""
    words, bodies = [], []
    i = 0
    while i < len(toks):
        t = toks[i]
        if t[0] == "heredoc":
            bodies.append(t[1])
        elif t[0] == "op" and t[1] in ("<<", "<<-"):
            pass  # the tokenizer took the delimiter; the body follows as its own token
        elif t[0] == "op" and t[1] in REDIRECTS:
            i += 1  # its target
            if i < len(toks) and toks[i][0] != "word":
                continue
        elif t[0] == "op":
            yield words, bodies, t[1]
            words, bodies = [], []
        else:
            words.append(t)
        i += 1
    if words or bodies:
        yield words, bodies, None


def scan_shell(text, where, calls, ctx, loose=False, functions=frozenset()):
    subs = []
    toks = tokens(text, subs.append)
    functions = set(functions) | set(FUNCTION_DEF.findall(text))
    case_depth = 0
    in_pattern = False  # between "in" or ";;" and the ")" of a case arm
    array_open = False  # inside name=( ... )
    for words, bodies, ended in simple_commands(toks):
        if array_open:
            array_open = ended != ")"
            continue
        if in_pattern:
            if words and words[0][1] == "esac":
                case_depth -= 1
                in_pattern = False
            else:
                in_pattern = ended != ")"
            continue
        if ended == ";;":
            in_pattern = True
        k = 0
        while k < len(words) and (ASSIGNMENT.match(words[k][1]) or words[k][1] in RESERVED):
            k += 1
        if words and words[-1][1].endswith("=") and ASSIGNMENT.match(words[-1][1]) and ended == "(":
            array_open = True
        if words and words[-1][1] == "esac" and not words[-1][2]:
            case_depth = max(0, case_depth - 1)
        rest = words[k:]
        if not rest:
            continue
        name, dynamic = rest[0][1], rest[0][2]
        args = [w[1] for w in rest[1:]]
        if name == "case":
            case_depth += 1
            in_pattern = True
            continue
        if name in ("for", "select", "function", "[[", "((", "eval") or name in functions:
            continue
        # Wrappers: the command is a later word.
        while name in WRAPPERS and not dynamic:
            wrapper = name
            if wrapper not in BUILTINS:
                calls.program(wrapper, where, loose)
            opts = WRAPPERS[wrapper]
            plain_to_skip = WRAPPER_ARGS.get(wrapper, 0)
            j = 1
            while j < len(rest):
                v = rest[j][1]
                if v.startswith("-"):
                    j += 2 if v in opts else 1
                elif wrapper == "env" and (ASSIGNMENT.match(v) or rest[j][2]):
                    # env's own words before the command are settings, also when they
                    # come from a variable.
                    j += 1
                elif plain_to_skip:
                    plain_to_skip -= 1
                    j += 1
                else:
                    break
            rest = rest[j:]
            if not rest:
                name = None
                break
            name, dynamic = rest[0][1], rest[0][2]
            args = [w[1] for w in rest[1:]]
        if name is not None:
            command(name, dynamic, args, bodies, where, calls, ctx, functions, loose)
    for sub in subs:
        scan_shell(sub, where, calls, ctx, loose, functions)


def command(name, dynamic, args, bodies, where, calls, ctx, functions, loose):
    if dynamic or not name or name.startswith("-"):
        return
    if name == "command":
        if args and args[0] in ("-v", "-V"):
            for a in args[1:]:
                if a not in BUILTINS and a not in functions:
                    calls.program(a, where, loose)
        elif args:
            command(args[0], False, args[1:], bodies, where, calls, ctx, functions, loose)
        return
    if name == "trap":
        if args:
            scan_shell(args[0], where, calls, ctx, loose, functions)
        return
    if name in ("source", "."):
        if args:
            ctx.local(args[0], where, calls)
        return
    if "/" in name:
        ctx.local(name, where, calls)
        return
    if name in BUILTINS:
        return
    calls.program(name, where, loose)
    base = os.path.basename(name)
    plain = [a for a in args if not a.startswith("-")]
    if base in ("bash", "sh"):
        if "-c" in args and args.index("-c") + 1 < len(args):
            scan_shell(args[args.index("-c") + 1], where, calls, ctx, loose, functions)
        elif plain and not plain[0].startswith("$"):
            ctx.local(plain[0], where, calls)
    elif re.fullmatch(r"python3?(\.\d+)?", base):
        if "-c" in args and args.index("-c") + 1 < len(args):
            scan_python(args[args.index("-c") + 1], where, calls, ctx)
        elif args and args[0] == "-":
            for body in bodies:
                scan_python(body, where, calls, ctx)
        elif plain:
            ctx.local(plain[0], where, calls)


# ---- python, C++, CMake

PY_LIST_CALL = re.compile(r"subprocess\.(?:run|Popen|call|check_call|check_output)\(\s*\[\s*(['\"])([^'\"]+)\1")
PY_SHELL_CALL = re.compile(r"(?:os\.system|os\.popen|subprocess\.\w+)\(\s*(['\"])([^'\"]+)\1")
CPP_SHELL_USE = re.compile(r"\b(?:system|popen|execl?v?p?e?)\s*\(")
CPP_STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
CPP_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
CMAKE_FIND_PROGRAM = re.compile(r"find_program\(\s*\w+\s+(?:NAMES\s+)?([^\s)]+)", re.I)


def scan_python(text, where, calls, ctx):
    for m in PY_LIST_CALL.finditer(text):
        calls.program(m.group(2), where)
    for m in PY_SHELL_CALL.finditer(text):
        if " " in m.group(2):
            scan_shell(m.group(2), where, calls, ctx)


def scan_cpp(text, where, calls, ctx):
    for inc in CPP_INCLUDE.findall(text):
        ctx.include(inc, where, calls)
    if not CPP_SHELL_USE.search(text):
        return
    # The command lines are built from pieces: each string is read as shell, and only
    # the words that name a program on this machine count.
    for m in CPP_STRING.finditer(text):
        scan_shell(m.group(1).encode().decode("unicode_escape"), where, calls, ctx, loose=True)


def scan_file(path, rel, calls, ctx):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError:
        return
    first = text.split("\n", 1)[0]
    name = os.path.basename(path)
    if name.endswith((".cpp", ".h", ".hpp", ".cc")):
        scan_cpp(text, rel, calls, ctx)
    elif name == "CMakeLists.txt" or name.endswith(".cmake"):
        for m in CMAKE_FIND_PROGRAM.finditer(text):
            calls.program(m.group(1), rel)
    elif name.endswith(".py") or (first.startswith("#!") and "python" in first):
        scan_python(text, rel, calls, ctx)
    elif name.endswith(".sh") or (first.startswith("#!") and re.search(r"\b(ba)?sh\b", first)):
        # A function may be defined in a file that this one sources.
        calls.functions |= set(FUNCTION_DEF.findall(text))
        scan_shell(text, rel, calls, ctx)


class Context:
    """Walks the files of one group, following the local files they call."""

    def __init__(self, root):
        self.root = root
        self.seen = set()
        self.queue = []

    def add(self, path):
        path = os.path.normpath(path)
        if path not in self.seen and os.path.isfile(path):
            self.seen.add(path)
            self.queue.append(path)

    def local(self, word, where, calls):
        if word.startswith("$"):
            return
        for base in (self.root, os.path.dirname(os.path.join(self.root, where))):
            candidate = os.path.normpath(os.path.join(base, word))
            if candidate.startswith(self.root + os.sep) and os.path.isfile(candidate):
                self.add(candidate)
                return

    def include(self, name, where, calls):
        here = os.path.join(os.path.dirname(os.path.join(self.root, where)), name)
        if os.path.isfile(here):
            self.add(here)
            return
        # Included through an include folder: the one file in the tree that ends so.
        for dirpath, dirnames, filenames in os.walk(self.root):
            dirnames[:] = [d for d in dirnames if not d.startswith(".") and d != "build"]
            full = os.path.join(dirpath, os.path.basename(name))
            if os.path.basename(name) in filenames and full.endswith(os.sep + name):
                self.add(full)
                return

    def walk(self, entries):
        for entry in entries:
            full = os.path.join(self.root, entry)
            if os.path.isdir(full):
                for dirpath, dirnames, filenames in os.walk(full):
                    dirnames[:] = sorted(d for d in dirnames if d != "build" and d != "__pycache__")
                    for f in sorted(filenames):
                        self.add(os.path.join(dirpath, f))
            else:
                self.add(full)
        calls = Calls()
        while self.queue:
            path = self.queue.pop(0)
            scan_file(path, os.path.relpath(path, self.root), calls, self)
        for f in calls.functions:
            calls.programs.pop(f, None)
            calls.loose.pop(f, None)
        return calls


# ---- packages


def install_list(script_path):
    with open(script_path, encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"^\s*packages=\((.*?)\)", text, re.M | re.S)
    if not m:
        return None
    body = "\n".join(line.split("#", 1)[0] for line in m.group(1).split("\n"))
    return body.split()


def dep_names(field):
    groups = []
    for part in field.split(","):
        alts = [re.sub(r"[\s(].*|:\w+$", "", a.strip()) for a in part.split("|")]
        alts = [a for a in alts if a]
        if alts:
            groups.append(alts)
    return groups


class Packages:
    def __init__(self):
        fmt = "${Package}\t${Status}\t${Essential}\t${Priority}\t${Provides}\t${Pre-Depends}\t${Depends}\n"
        out = subprocess.run(["dpkg-query", "-W", "-f=" + fmt], capture_output=True, text=True, check=True).stdout
        self.installed, self.deps, self.providers, self.base = set(), {}, {}, set()
        for line in out.splitlines():
            name, status, essential, priority, provides, pre, deps = (line.split("\t") + [""] * 7)[:7]
            if not status.endswith(" installed"):
                continue
            self.installed.add(name)
            self.deps.setdefault(name, []).extend(dep_names(pre) + dep_names(deps))
            for p in dep_names(provides):
                self.providers.setdefault(p[0], set()).add(name)
            if essential == "yes" or priority == "required":
                self.base.add(name)

    def closure(self, names):
        todo = [n for n in names if n in self.installed]
        out = set()
        while todo:
            n = todo.pop()
            if n in out:
                continue
            out.add(n)
            for alts in self.deps.get(n, []):
                # A fresh machine gets the first choice that can be had; here, that is
                # the first one this machine has installed, or whatever provides it.
                for a in alts:
                    if a in self.installed:
                        todo.append(a)
                        break
                    if a in self.providers:
                        todo.extend(self.providers[a])
                        break
        return out


def owners(paths):
    """Package of each path, from dpkg's file lists (one call for all)."""
    if not paths:
        return {}
    out = subprocess.run(["dpkg", "-S"] + sorted(paths), capture_output=True, text=True).stdout
    found = {}
    for line in out.splitlines():
        if line.startswith("diversion "):
            continue
        pkgs, _, path = line.rpartition(": ")
        if path in paths:
            found.setdefault(path, set()).update(p.strip().split(":")[0] for p in pkgs.split(","))
    return found


# Packages install programs only here; /usr/local and home folders hold what a machine
# added by hand, which a fresh machine does not have.
DEBIAN_PATH = "/usr/sbin:/usr/bin:/sbin:/bin:/usr/games"


def candidate_paths(name):
    """Where the program called `name` lies on this machine, under every name dpkg may
    know it by: the path found, the file it links to, /bin for /usr/bin, and every
    choice of an alternative it goes through."""
    found = shutil.which(name, path=DEBIAN_PATH)
    if not found:
        return None, set()
    paths = {found}
    target = found
    for _ in range(10):
        if not os.path.islink(target):
            break
        nxt = os.path.join(os.path.dirname(target), os.readlink(target))
        if nxt.startswith("/etc/alternatives/"):
            listed = subprocess.run(
                ["update-alternatives", "--list", os.path.basename(nxt)], capture_output=True, text=True
            ).stdout.split()
            paths.update(listed)
        paths.add(os.path.normpath(nxt))
        target = os.path.normpath(nxt)
    paths.add(os.path.realpath(found))
    for p in list(paths):
        for a, b in (("/usr/bin/", "/bin/"), ("/usr/sbin/", "/sbin/")):
            if p.startswith(a):
                paths.add(b + p[len(a) :])
            elif p.startswith(b):
                paths.add(a + p[len(b) :])
    return os.path.realpath(found), paths


def main(argv):
    root, show = os.getcwd(), False
    while argv:
        if argv[0] == "--root" and len(argv) >= 2:
            root, argv = argv[1], argv[2:]
        elif argv[0] == "--list":
            show, argv = True, argv[1:]
        else:
            print("usage: check_packages.py [--root DIR] [--list]", file=sys.stderr)
            return 2
    root = os.path.abspath(root)
    pk = Packages()
    problems, checked = [], set()
    groups = []
    for script, covered in GROUPS:
        script_path = os.path.join(root, script)
        if not os.path.isfile(script_path):
            continue
        listed = install_list(script_path)
        if listed is None:
            problems.append(f"{script}: no packages=(...) list")
            continue
        for p in listed:
            if p not in pk.installed:
                problems.append(f"{script}: the listed package {p} is not installed (run {script} first)")
        calls = Context(root).walk(covered)
        groups.append((script, pk.closure(listed) | pk.base, calls))

    names = {n for _, _, c in groups for n in list(c.programs) + list(c.loose)}
    where = {n: candidate_paths(n) for n in names}
    owned = owners({p for _, paths in where.values() for p in paths})
    for script, allowed, calls in groups:
        loose = sorted((n, c) for n, c in calls.loose.items() if n not in calls.programs)
        for name, caller in sorted(calls.programs.items()) + loose:
            real, paths = where[name]
            if real is None:
                if name in calls.programs:
                    problems.append(f"{caller} calls {name}, which is not installed on this machine")
                continue
            pkgs = set().union(*(owned.get(p, set()) for p in paths))
            checked.add(name)
            if show:
                print(f"{script}: {name} from {', '.join(sorted(pkgs)) or '-'} (called in {caller})")
            if pkgs & allowed:
                continue
            if not pkgs:
                problems.append(f"{caller} calls {name} ({real}), which no Debian package installs")
            else:
                problems.append(
                    f"{caller} calls {name}, which comes from {', '.join(sorted(pkgs))}: "
                    f"not in the packages of {script} nor among their dependencies"
                )
    for p in problems:
        print("check_packages: " + p)
    if problems:
        return 1
    n = len(checked)
    print(f"check_packages: {n} program{'' if n == 1 else 's'}, each installed by its script's list")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
