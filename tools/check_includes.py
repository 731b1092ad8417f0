#!/usr/bin/env python3
"""Fails when a file includes a header from a folder above its own.

The calls go one way: app -> window -> (about, newface) -> (config, eyes, outline) ->
platform -> one backend; the installer's helper (tools) -> upgrade -> config. Prints every
offending #include line with its file and line number."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
# What each folder may include besides itself.
MAY_INCLUDE = {
    "app": {"window", "about", "platform"},
    "window": {"about", "newface", "config", "eyes", "outline", "platform"},
    "newface": {"config", "eyes", "outline", "platform"},
    "about": {"platform"},
    "config": {"platform"},
    "eyes": {"config", "platform"},
    "upgrade": {"config", "platform"},
    "outline": {"platform"},
    "platform": set(),
    "platform/win32": {"platform"},
    "platform/headless": {"platform"},
    "tools": {"config", "eyes", "outline", "upgrade", "platform"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    parts = pathlib.PurePosixPath(path).parts
    if len(parts) >= 2 and parts[0] == "platform" and parts[1] in ("win32", "headless") and len(parts) > 2:
        return f"platform/{parts[1]}"
    return parts[0] if len(parts) > 1 else ""


def main():
    bad = []
    for path in sorted(ROOT.rglob("*")):
        rel = path.relative_to(ROOT).as_posix()
        if path.suffix not in (".h", ".cpp") or rel.startswith("build/"):
            continue
        own = folder_of(rel)
        if own not in MAY_INCLUDE:
            continue  # tests and benchmarks may include anything
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = folder_of(m.group(1))
            if target == own or target in MAY_INCLUDE[own]:
                continue
            bad.append(f"{rel}:{number}: {line.strip()}   ({own} may not include {target or 'that'})")
    for b in bad:
        print(b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
