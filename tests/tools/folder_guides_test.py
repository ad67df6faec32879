#!/usr/bin/env python3
"""The folder guides (src/**/README.md) name only files that exist, and every library folder has one.

A guide names source files relative to its own folder or to src/ ("cycle/steuer.cpp",
"platform/event_wait.h"); "x.{h,cpp}" stands for x.h and x.cpp, and a name with "*" must match at least
one file."""

import glob
import os
import re
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.join(os.path.dirname(os.path.dirname(HERE)), "src")

# A source path: optional folders, a name, then a source extension or a brace list of extensions.
SOURCE_PATH = re.compile(
    r"(?<![\w./*{}-])((?:[\w*-]+/)*(?:[\w*-]+\.(?:\{[\w,]+\}|hpp|h|cpp|py|cmake)|CMakeLists\.txt))(?![\w{])")


def expand(name):
    """x.{h,cpp} -> [x.h, x.cpp]; any other name stands for itself."""
    match = re.search(r"\{([\w,]+)\}", name)
    if not match:
        return [name]
    return [name[:match.start()] + ext + name[match.end():] for ext in match.group(1).split(",")]


def exists(name, guide_folder, src):
    bases = (guide_folder, src, os.path.dirname(src))
    return any(glob.glob(os.path.join(base, name)) for base in bases)


def missing_paths(src):
    """(guide relative to src, name) for every file a guide names that is not there."""
    missing = []
    for guide in sorted(glob.glob(os.path.join(src, "**", "README.md"), recursive=True)):
        with open(guide, encoding="utf-8") as f:
            text = f.read()
        shown = os.path.relpath(guide, src)
        for match in SOURCE_PATH.finditer(text):
            for name in expand(match.group(1)):
                if not exists(name, os.path.dirname(guide), src):
                    missing.append((shown, name))
    return missing


def libraries_without_guide(src):
    """Folders directly below src/ that are a library (own CMakeLists.txt) but have no README.md."""
    return sorted(name for name in os.listdir(src)
                  if os.path.isfile(os.path.join(src, name, "CMakeLists.txt"))
                  and not os.path.isfile(os.path.join(src, name, "README.md")))


class FolderGuides(unittest.TestCase):
    def test_finds_each_name_that_is_not_there(self):
        with tempfile.TemporaryDirectory() as root:
            src = os.path.join(root, "src")
            files = ["lib/CMakeLists.txt", "lib/part/a.h", "lib/part/a.cpp", "lib/part/b_one.cpp",
                     "other/x.h"]
            for path in files:
                os.makedirs(os.path.dirname(os.path.join(src, path)), exist_ok=True)
                open(os.path.join(src, path), "w").close()
            with open(os.path.join(src, "lib", "README.md"), "w", encoding="utf-8") as f:
                f.write("\n".join([
                    "- `TA`: part/a.{h,cpp}; `TB` in part/b*.cpp, helpers in other/x.h.",
                    "- built by CMakeLists.txt; `TGone`: part/gone.h, part/a.{h,inc}, part/c*.cpp",
                    "- file names that are no source: \"LSWITCH.DBF\", \"WatchDog.txt\"",
                ]) + "\n")
            self.assertEqual(missing_paths(src), [
                ("lib/README.md", "part/gone.h"),
                ("lib/README.md", "part/a.inc"),
                ("lib/README.md", "part/c*.cpp"),
            ])
            self.assertEqual(libraries_without_guide(src), [])
            os.makedirs(os.path.join(src, "newlib"))
            open(os.path.join(src, "newlib", "CMakeLists.txt"), "w").close()
            self.assertEqual(libraries_without_guide(src), ["newlib"])

    def test_the_project_guides_hold(self):
        self.assertEqual(missing_paths(SRC), [], "files named in a folder guide that do not exist")
        self.assertEqual(libraries_without_guide(SRC), [], "library folders without a README.md")


if __name__ == "__main__":
    sys.exit(unittest.main())
