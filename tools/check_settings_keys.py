#!/usr/bin/env python3
"""Checks that every INI section/key pair is spelled in one source file only, and every key of the
program INI file in a settings file.

A key the program reads has one typed reader and one default, kept in the settings file of the library
that owns it (logger/logger_settings.cpp, mainwindow/program/main_settings.cpp, ...); everyone else calls that
reader. A second file that spells the same pair has its own reader with its own default, and the two
drift apart. The settings files are the files named "<something>_settings.h/.cpp" and the files of
foundation/settings/. This check finds the pairs of the INI calls of foundation/settings/ini.h:

  * ReadIni<Type>/WriteIni<Type>/MyReadIniFloat/MyWriteIniFloat(section, key, ...);
  * fReadIni<Type>/fWriteIni<Type>/gWriteIniString(file, section, key, ...);
  * the reads of one snapshot, <snapshot>.read<Type>(section, key, ...), and of one loaded document,
    <document>.value(section, key) and <document>.setValue(section, key, ...);
  * the string lists IniLoadStrings/IniSaveStrings(section, ...) and loadIniList/saveIniList(lines,
    file, section), which count as their section's key COUNT.

The calls without a file (ReadIni<Type>, WriteIni<Type>, MyReadIniFloat, IniLoadStrings, ...) and
the calls of a file that names the program INI file (returnIniFile()) work on the program INI file:
outside the settings files they fail even when their pair is spelled nowhere else. The calls of
other files (job files, export and report definitions, the printer set-up file, ...) are the format
of that file and may stand in the file that reads and writes it.

A section or key counts when it is a string literal ("X", QStringLiteral("X"), QLatin1String("X"),
QString::fromLatin1("X"), ...) or a name that the same file defines as one (constexpr char kX[] = "X",
const QString kX = QStringLiteral("X"), ...), bare or wrapped (QString::fromLatin1(kX)); a computed one
(a key built from a number) is not looked at. Sections and keys compare without case, as the INI files
read them.

Each pair spelled in more than one file is printed with every file that spells it, each program INI
key spelled outside the settings files with its file, and the exit code is 1; otherwise the exit code
is 0.

    tools/check_settings_keys.py [--src DIR] [--quiet]
"""

import argparse
import collections
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx")

# The INI calls: the name of the call and how many arguments come before the section.
CALL = re.compile(
    r"(?:(?<![\w])(?P<file>[fg](?:Read|Write)Ini\w+)|(?<![\w])(?P<plain>(?:My)?(?:Read|Write)Ini\w+)"
    r"|(?:\.|->)(?P<snapshot>read(?:Integer|LongInt|Boolean|Float|String)|value|setValue))\s*\(")

# The string lists: the name of the call and how many arguments come before the section.
LIST_CALL = re.compile(r"(?<![\w])(?:(?P<program>Ini(?:Load|Save)Strings)|(?P<any>(?:load|save)IniList))\s*\(")

# A text literal, bare or in one of Qt's string wrappers.
WRAPPED = r'(?:QStringLiteral|QLatin1String|QLatin1StringView|QString|QString::fromLatin1|QString::fromUtf8)'
# A named constant in one of Qt's string wrappers: QString::fromLatin1(kSection).
WRAPPED_NAME = re.compile(r'^%s\s*\(\s*([A-Za-z_]\w*)\s*\)$' % WRAPPED)
LITERAL = re.compile(r'^(?:%s\s*\(\s*"([^"\\]*)"\s*\)|"([^"\\]*)"|u"([^"\\]*)"_s)$' % WRAPPED)

# A named text constant: `constexpr char kX[] = "X";`, `const QString kX = QStringLiteral("X");`,
# `const QLatin1String kX("X");`, `constexpr auto kX = "X";`, `constexpr const char* kX = "X";`.
CONSTANT = re.compile(
    r'\b(?:constexpr|const)\b[^;=(){}]*?\b(?P<name>[A-Za-z_]\w*)\s*(?:\[\s*\])?\s*'
    r'(?:=\s*(?P<value>(?:%s\s*\(\s*"[^"\\]*"\s*\))|"[^"\\]*")|\(\s*"(?P<ctor>[^"\\]*)"\s*\))\s*;' % WRAPPED)


# Where the program INI file is named: every INI call of such a file counts as one on that file.
PROGRAM_INI = re.compile(r"\breturnIniFile\s*\(")


def is_settings_file(rel):
    """Whether a file of src/ (path relative to it, "/"-separated) is a settings file."""
    if rel.startswith("foundation/settings/"):
        return True
    return re.fullmatch(r"\w+_settings\.(?:h|hpp|cpp|cc|cxx)", rel.rsplit("/", 1)[-1]) is not None


def strip_comments(text):
    """The text with comments blanked out (strings kept), line breaks kept for line numbers."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if c in "\"'":  # a text or character literal, kept whole
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def arguments(text, start, count):
    """Up to `count` top-level arguments of the call whose "(" is just before `start`."""
    args = []
    depth = 0
    current = start
    i = start
    while i < len(text) and len(args) < count:
        c = text[i]
        if c == '"':
            i += 1
            while i < len(text) and text[i] != '"':
                i += 2 if text[i] == "\\" else 1
        elif c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                args.append(text[current:i].strip())
                break
            depth -= 1
        elif c == "," and depth == 0:
            args.append(text[current:i].strip())
            current = i + 1
        i += 1
    return args


def constants(text):
    """Name -> text of the named text constants a file defines."""
    found = {}
    for match in CONSTANT.finditer(text):
        value = match.group("ctor")
        if value is None:
            value = literal(match.group("value"), {})
        if value is not None:
            found[match.group("name")] = value
    return found


def literal(arg, names):
    """The text an argument spells, or None when it is computed."""
    match = LITERAL.match(arg.strip())
    if match:
        return next(g for g in match.groups() if g is not None)
    name = arg.strip()
    wrapped = WRAPPED_NAME.match(name)
    if wrapped:
        name = wrapped.group(1)
    if re.fullmatch(r"[A-Za-z_]\w*", name):
        return names.get(name)
    return None


def spelled_pairs(path):
    """(section, key, line, on the program INI file) for every INI call of a file with a spelled
    section and key."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = strip_comments(f.read())
    names = constants(text)
    names_program_ini = PROGRAM_INI.search(text) is not None
    pairs = []
    for match in CALL.finditer(text):
        skip = 1 if match.group("file") else 0
        args = arguments(text, match.end(), skip + 2)
        if len(args) < skip + 2:
            continue
        section = literal(args[skip], names)
        key = literal(args[skip + 1], names)
        if section is None or key is None:
            continue
        program = match.group("plain") is not None or names_program_ini
        pairs.append((section, key, text.count("\n", 0, match.start()) + 1, program))
    for match in LIST_CALL.finditer(text):
        skip = 2 if match.group("any") else 0
        args = arguments(text, match.end(), skip + 1)
        section = literal(args[skip], names) if len(args) > skip else None
        if section is not None:
            program = match.group("program") is not None or names_program_ini
            pairs.append((section, "COUNT", text.count("\n", 0, match.start()) + 1, program))
    return pairs


def check(src):
    """([(section, key, [(file, line), ...])] for every pair spelled in more than one file,
    [(section, key, file, line)] for every program INI key spelled outside the settings files)."""
    spellings = collections.defaultdict(dict)
    outside = []
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            settings_file = is_settings_file(rel)
            for section, key, line, program in spelled_pairs(path):
                where = spellings[(section.upper(), key.upper())]
                where.setdefault(rel, (line, section, key))
                if program and not settings_file:
                    outside.append((section, key, rel, line))
    doubles = []
    for (_section, _key), where in sorted(spellings.items()):
        if len(where) > 1:
            files = sorted(where.items())
            section, key = files[0][1][1], files[0][1][2]
            doubles.append((section, key, [(rel, spot[0]) for rel, spot in files]))
    return doubles, sorted(outside, key=lambda o: (o[2], o[3]))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Checks that each INI section/key pair is spelled once.")
    parser.add_argument("--src", default=os.path.join(os.path.dirname(here), "src"),
                        help="the source folder to check (default: the project's src/)")
    parser.add_argument("--quiet", action="store_true", help="print nothing when every pair is spelled once")
    args = parser.parse_args()
    if not os.path.isdir(args.src):
        print("check_settings_keys: no folder %s" % args.src, file=sys.stderr)
        return 2
    doubles, outside = check(args.src)
    for section, key, files in doubles:
        print("[%s] %s is spelled in %d files: %s" % (
            section, key, len(files), ", ".join("%s:%d" % spot for spot in files)))
    for section, key, rel, line in outside:
        print("[%s] %s of the program INI file is spelled outside the settings files: %s:%d" % (
            section, key, rel, line))
    if doubles:
        print("check_settings_keys: %d section/key pair(s) spelled in more than one file; keep each in the "
              "settings file of the library that owns it and call its reader" % len(doubles), file=sys.stderr)
    if outside:
        print("check_settings_keys: %d program INI key(s) spelled outside the settings files (<name>_settings.h/"
              ".cpp, foundation/settings/); move each into its library's settings file and call its reader"
              % len(outside), file=sys.stderr)
    if doubles or outside:
        return 1
    if not args.quiet:
        print("check_settings_keys: every section/key pair of %s is spelled in one file, every program INI key "
              "in a settings file" % os.path.relpath(args.src))
    return 0


if __name__ == "__main__":
    sys.exit(main())
