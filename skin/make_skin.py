#!/usr/bin/env python3
"""Draws the client's skin pictures.

    make_skin.py OUTDIR

Every module in pictures/ has a dict PICTURES mapping a path below OUTDIR to a function that
returns a Canvas. "skin/main2/..." paths are the files shipped in the program folder; "res/..."
paths are pictures compiled into a module's resources. Files whose bytes did not change are not
rewritten, so the build does not relink for nothing."""
import importlib
import os
import pkgutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures  # noqa: E402


def main():
    out = sys.argv[1]
    seen = {}
    for info in sorted(pkgutil.iter_modules(pictures.__path__), key=lambda m: m.name):
        module = importlib.import_module("pictures." + info.name)
        for rel, draw in module.PICTURES.items():
            if rel in seen:
                sys.exit(f"{rel} is drawn by both {seen[rel]} and {info.name}")
            seen[rel] = info.name
            data = draw().png()
            path = os.path.join(out, *rel.split("/"))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            try:
                with open(path, "rb") as f:
                    if f.read() == data:
                        continue
            except FileNotFoundError:
                pass
            with open(path + ".tmp", "wb") as f:
                f.write(data)
            os.replace(path + ".tmp", path)


if __name__ == "__main__":
    main()
