#!/usr/bin/env python3
"""Checks that every hook a class or a library takes through a setter is set by the program.

The start-up check of the wiring (mainwindow/ui/program_slots.cpp) walks the services and hook structs
the program entry fills. A window or an object that takes an opener, an observer or a handler through
a setter (`list.setAlarmClassOpener(...)`) is made later, on demand, so the start-up walk cannot see
it: a setter that nothing in the program calls leaves its button or its notice dead without a word.
This check covers those setters from the sources:

  * a hook setter is a function `void set<Name>(<type> <name>)` declared in a header of src/ whose one
    parameter is a std::function, a name declared as one (`using Opener = std::function<...>`), or a
    type whose name ends in Opener, Hook(s), Observer(s), Handler(s), Callback(s), Listener, Source,
    Provider, Sink, Reader, Fn, Event, Notify or Notifier;
  * it counts as set when src/ calls it somewhere outside its own declaration and definition (calls
    in tests/ do not count).

A setter that the program leaves alone on purpose (a seam for tests in front of a working default, a
notice no window of the program follows) stands in tools/hook_setters_unset.txt with its reason.
Every other hook setter that src/ never calls is printed as "<header>:<line>: <setter> is never called
by the program", and the exit code is 1; an entry of that list that names no hook setter, or one the
program calls after all, is printed as stale and fails as well.

    tools/check_hook_setters.py [--src DIR] [--unset FILE] [--list]

--list prints the setters left unset on purpose with their reasons.
"""

import argparse
import os
import re
import sys

HOOK_TYPE_END = re.compile(
    r"(Opener|Hooks?|Observers?|Handlers?|Callbacks?|Listener|Source|Provider|Sink|Reader|Fn|Event|"
    r"Notify|Notifier)$")
# void setX(<type> <name>): the type may be a template with a function signature inside.
SETTER = re.compile(
    r"\b(?:static\s+)?void\s+(set[A-Z]\w*)\s*\(\s*"
    r"((?:const\s+)?[\w:]+(?:<(?:[^<>]|<[^<>]*>)*>)?\s*[*&]*)\s*\w*\s*\)")
ALIAS = re.compile(r"\busing\s+(\w+)\s*=\s*std::function<")


def read_sources(src):
    sources = {}
    for folder, _, names in os.walk(src):
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    sources[os.path.relpath(path, src)] = f.read()
    return sources


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def hook_setters(sources):
    """{setter: [(header, line)]} of the hook setters declared in the headers."""
    aliases = set()
    for text in sources.values():
        aliases.update(ALIAS.findall(text))
    setters = {}
    for path, text in sources.items():
        if not path.endswith(".h"):
            continue
        for match in SETTER.finditer(text):
            name, kind = match.group(1), match.group(2)
            base = re.sub(r"^const\s+", "", kind).rstrip("*& ").strip()
            last = re.sub(r"<.*", "", base).split("::")[-1]
            if base.startswith("std::function") or last in aliases or HOOK_TYPE_END.search(last):
                line = text.count("\n", 0, match.start()) + 1
                setters.setdefault(name, []).append((path, line))
    return setters


def called(name, sources):
    """Whether src/ calls the setter anywhere but in its declarations and definitions."""
    call = re.compile(r"\b" + name + r"\s*\(")
    own = re.compile(r"\bvoid\s+(?:\w+::)*" + name + r"\s*\(")
    for text in sources.values():
        for line in text.splitlines():
            if call.search(line) and not own.search(line):
                return True
    return False


def read_unset(path):
    """{setter: reason} of the list of setters left unset on purpose."""
    unset = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                name, _, reason = line.partition(":")
                unset[name.strip()] = reason.strip()
    return unset


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--src", default=os.path.join(here, "..", "src"))
    parser.add_argument("--unset", default=os.path.join(here, "hook_setters_unset.txt"))
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args()
    unset = read_unset(args.unset)
    sources = {path: strip_comments(text) for path, text in read_sources(args.src).items()}
    setters = hook_setters(sources)
    faults = []
    for name, places in sorted(setters.items()):
        if called(name, sources):
            if name in unset:
                faults.append(f"{places[0][0]}:{places[0][1]}: {name} stands as unset on purpose, "
                              "but the program calls it")
            continue
        if name not in unset:
            faults.extend(f"{path}:{line}: {name} is never called by the program" for path, line in places)
    for name in sorted(set(unset) - set(setters)):
        faults.append(f"{name} stands as unset on purpose, but no header declares it as a hook setter")
    if args.list:
        for name, reason in sorted(unset.items()):
            print(f"{name}: {reason}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
