#!/usr/bin/env python3
"""Fails when a file includes a header from a folder above its own, or when portable code names
Windows.

The calls go one way: app -> window -> (about, newface, upgrade) -> (config, eyes, outline) -> platform ->
one backend; the installer's helper (tools) -> upgrade -> config. The backends are the folders of platform/; each is private to itself, to its own
tests (tests/<backend>) and to the programs that link it (a folder whose CMakeLists.txt says
divo_use_backend(<target> <backend>)). Portable code is every C++ file outside the backends and
their tests; it names no Windows message, constant, record or call, and joins no path with a
backslash. Every file of one backend has its namesake in each other one. Prints every offence with its file and line number."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
BACKENDS = sorted(p.name for p in (ROOT / "platform").iterdir() if p.is_dir())
# What each folder may include besides itself and platform.
MAY_INCLUDE = {
    "app": {"window", "about"},
    "window": {"about", "newface", "config", "eyes", "outline", "upgrade"},
    "newface": {"config", "eyes", "outline"},
    "about": set(),
    "upgrade": {"config"},
    "config": set(),
    "eyes": {"config"},
    "outline": set(),
    "platform": set(),
    "tools": {"config", "eyes", "outline", "upgrade"},
}
# Folders of their own rules: tests and benchmarks may include any portable folder.
FREE = ("tests", "bench")
EXEMPT = ("build/", "installer/", "tests/e2e/", "data/")
INCLUDE = re.compile(r'^\s*#\s*include\s+["<]([^">]+)[">]')
WINDOWS_NAMES = re.compile(
    r"\b(?:(?:WM|MB|NIM|NIF|HKEY)_[A-Z0-9_]+|Shell_NotifyIcon\w*|RegisterWindowMessage\w*|TMessage|IShellLink\w*)\b")
# A literal that starts or ends with a backslash, joined to something: a path joined by hand.
BACKSLASH_JOIN = re.compile(r'\+\s*"\\\\|\\\\"\s*\+')


def backend_of(rel):
    parts = pathlib.PurePosixPath(rel).parts
    if len(parts) > 2 and parts[0] in ("platform", "tests") and parts[1] in BACKENDS:
        return parts[1]
    return None


def folder_of(rel):
    parts = pathlib.PurePosixPath(rel).parts
    if backend_of(rel):
        return f"{parts[0]}/{parts[1]}"
    return parts[0] if len(parts) > 1 else ""


def linked_backends(path):
    """The backends the programs built in this file's folder (or a folder above it) link."""
    found = set()
    for folder in [path.parent, *path.parent.parents]:
        if folder == ROOT.parent:
            break
        cmake = folder / "CMakeLists.txt"
        if cmake.exists():
            found = set(re.findall(r"divo_use_backend\(\s*\S+\s+(\w+)\s*\)", cmake.read_text()))
            if found or folder == ROOT:
                break
    return found


def may_include(rel, path, target):
    own = folder_of(rel)
    if target == own or target == "platform":
        return True
    backend = backend_of(target + "/x/y") if target.count("/") == 1 else None
    if backend:
        return own == f"tests/{backend}" or backend in linked_backends(path)
    if own.startswith("platform/"):
        return False
    top = own.split("/")[0]
    if top in FREE:
        return target in MAY_INCLUDE or target == "tests" or target.startswith("tests/")
    return target in MAY_INCLUDE.get(top, set())


def main():
    bad = []
    for path in sorted(ROOT.rglob("*")):
        rel = path.relative_to(ROOT).as_posix()
        if path.suffix not in (".h", ".cpp") or rel.startswith(EXEMPT):
            continue
        portable = backend_of(rel) is None
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            where = f"{rel}:{number}: {line.strip()}"
            m = INCLUDE.match(line)
            if m:
                if portable and m.group(1).lower() in ("windows.h", "windowsx.h", "shlobj.h", "objbase.h"):
                    bad.append(f"{where}   (portable code includes a Windows header)")
                elif '"' in line and not may_include(rel, path, folder_of(m.group(1))):
                    bad.append(f"{where}   ({folder_of(rel)} may not include {folder_of(m.group(1)) or 'that'})")
                continue
            if not portable or line.lstrip().startswith("//"):
                continue
            if (w := WINDOWS_NAMES.search(line)):
                bad.append(f"{where}   (a Windows name in portable code: {w.group(0)})")
            elif BACKSLASH_JOIN.search(line):
                bad.append(f"{where}   (a path joined with a backslash in portable code)")
    # Every file of one backend has its namesake in the others.
    files = {b: {p.name for p in (ROOT / "platform" / b).glob("*.cpp")} for b in BACKENDS}
    for b in BACKENDS:
        for other in BACKENDS:
            for name in sorted(files[b] - files[other]):
                bad.append(f"platform/{b}/{name}: no namesake in platform/{other}")
    for b in bad:
        print(b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
