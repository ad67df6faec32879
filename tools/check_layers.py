#!/usr/bin/env python3
"""Checks the include graph of src/ against the layer order of the libraries.

Every `#include "..."` of a file below src/ is resolved as the compiler does (first beside the including
file, then relative to src/); an include that resolves to no file of src/ (generated files such as
"x.moc") is not looked at. An include breaks a rule when

  * a library includes a higher library (LIBRARY_ORDER below; plugins and backup stand beside
    mainwindow: they may include events and below, and nothing else includes them);
  * logic (a path without a ui/, dialogs/ or controls/ folder) includes window code (a path with one);
  * a logic sub-folder of a library includes a higher sub-folder of the same library (SUBFOLDER_ORDER;
    window folders stand above every logic sub-folder), or a library with an order has a logic
    sub-folder that its order does not name (so a new sub-folder gets its place before it is used);
  * a file of a library above measuring (LINE_READER_LIBRARIES) takes the whole data line: it includes
    measuring/line/dline.h, or a header that includes it, instead of the read-only view
    measuring/line/line_view.h. Only the files of LINE_CHANGERS may (they change lines or own the
    line list).

Each broken rule is printed as "path:line: ..." and the exit code is 1; a clean graph exits with 0.

    tools/check_layers.py [--src DIR] [--quiet]
"""

import argparse
import os
import re
import sys

# Lowest first. A library may include itself and every library before it. Folders that do not exist
# yet take their place already.
LIBRARY_ORDER = [
    "platform",
    "foundation",
    "reports/print",
    "logger",
    "measuring",
    "events",
    "diagrams",
    "reports",
    "devconfig",
    "mainwindow",
]

# Libraries beside mainwindow: each may include SIDE_LIBRARY_CEILING and what lies below it, nothing
# includes them but their own files.
SIDE_LIBRARIES = ["plugins", "backup"]
SIDE_LIBRARY_CEILING = "events"

# Order of the logic sub-folders inside a library, lowest first; "" stands for the files directly in
# the library's folder. Every logic sub-folder of a library listed here must have its place.
SUBFOLDER_ORDER = {
    "foundation": ["", "time", "util", "colors", "settings", "text", "app", "backup_client"],
    # connections; device images (with the names of their codes, the sensor list and the unit names
    # they are shown with); the set-up (cycle, unit and sensor tables, channel records, the set-up
    # object, which knows the system tables only by the interface in setup/setup_tables.h); the
    # protocol engine (which reads the set-up's instruments); the networks and system tables.
    "logger": ["", "connect", "images", "setup", "protocol", "tables"],
    "measuring": ["", "stats", "cycle", "line", "list", "formula", "relay", "lineselect", "pumps"],
    "events": ["", "store", "plugin_api", "alarms", "users", "database", "eventlog", "plugin_host"],
}

# Readers of data lines: everything above measuring reads a line through its read-only view and hears
# of new samples through the sample notices. The whole line is for the few files that change lines
# (or reach them through the line list that owns them), each listed with the reason.
LINE_HEADER = "measuring/line/dline.h"
LINE_VIEW_HEADER = "measuring/line/line_view.h"
LINE_READER_LIBRARIES = ["diagrams", "reports", "devconfig", "mainwindow"]
LINE_CHANGERS = {
    # diagrams
    "diagrams/line_refs.cpp": "registers a diagram in its lines' notification lists",
    "diagrams/multi_line_lookups.h": "answers the diagrams' lookups from the line list",
    "diagrams/ui/dunmore_dia.cpp": "shows the limits of its lines while it is open",
    "diagrams/ui/multi_dia_cycle.cpp": "takes a line's request for a diagram of its own",
    "diagrams/ui/multi_dia_store.cpp": "writes the lines of a single-diagram file",
    "diagrams/ui/yt_diag_lines.cpp": "local cycle, axis entry, statistics window, gap, clear",
    "diagrams/ui/dia_basis_morvenau.cpp": "a diagram's own cycle and mean switch on its lines",
    "diagrams/ui/dialogs/line_paras_dialog.cpp": "sets the colour, width and style of lines",
    "diagrams/ui/dialogs/apply_dialog.cpp": "axis, limit-line and min/max flags of lines",
    "diagrams/ui/dia_line_backup.cpp": "backs up and restores the lines' axis assignments",
    "diagrams/ui/visual/square_apply_dialog.cpp": "sets the signs of a status-square row's lines",
    "diagrams/items/item_line.cpp": "display items: limit, alarm and run-state handlers, restart of a line",
    "diagrams/ui/regression_dia_lines.cpp": "the regression diagram's slope computation and snapping",
    "diagrams/ui/containers/meridian_graph.cpp": "the statistics bar diagram sets its lines' statistics range",
    # the value list
    "mainwindow/valuelist/main_list_table.cpp": "column widths, statistics window, registrations",
    "mainwindow/valuelist/main_list_edit.cpp": "edits and switches values",
    "mainwindow/valuelist/filtered_instance.cpp": "builds the lines of a filtered list",
    "mainwindow/ui/valuelist/filtered_list_window.cpp": "hands the line list to the filtered list",
    # reports
    "reports/tables/multi_line_report_lines.cpp": "answers the reports' lookups from the line list",
    "reports/tables/ui/kan_select_bericht.cpp": "hands the offered lines to the line selection list",
    "reports/exports/multi_line_export_lines.cpp": "answers the text export's reads from the line list",
    "reports/flow/flow_parts.cpp": "hands the program's line list to the flow reports",
    "reports/flow/temporary_formula_line.cpp": "adds and removes a flow report's temporary formula line",
    "reports/mkt/multi_line_mkt_lines.cpp": "answers the MKT part's lookups from the line list",
    "reports/mkt/ui/mkt_wizard.cpp": "hands the line list's lines to the line selection list",
    "reports/mkt/ui/mkt_wizard_steps.cpp": "takes the lines checked in the line selection list",
    # the program: measurement, documents and read-out own the line list; the wiring plugs it in
    "mainwindow/documents/documents.cpp": "loads and saves the lines of a document",
    "mainwindow/measurement/measurement.cpp": "starts and ends the measurement of the lines",
    "mainwindow/measurement/measurement_end.cpp": "ends the measurement of the lines",
    "mainwindow/measurement/measurement_clock_step.cpp": "empties the lines when the clock is set back",
    "mainwindow/readout/memory_readout.cpp": "reads the loggers' memories into the lines",
    "mainwindow/measurement/online_export.cpp": "marks what it exported in each line",
    "mainwindow/program/program_objects.cpp": "makes the line list",
    "mainwindow/ui/diagram_wiring.cpp": "marks the lines' channels of a single-diagram file",
    "mainwindow/ui/job_wiring.cpp": "the jobs' steps on the line list",
    "mainwindow/ui/mkt_wiring.cpp": "plugs the line list into the MKT definitions",
    "mainwindow/ui/main_window.cpp": "the main window's steps on the line list",
    "mainwindow/ui/measuring_wiring.cpp": "plugs the line list into the measurement",
    "mainwindow/ui/program_wiring.cpp": "plugs the line list into the diagrams and the web pages",
    "mainwindow/ui/readout_wiring.cpp": "plugs the read-out into the line list",
    "mainwindow/program/slot_owners.cpp": "fills the line list's slots with their owners",
    "mainwindow/ui/owner_wiring.cpp": "sets a drawn line's statistics window",
    "mainwindow/ui/program_slots.cpp": "checks the line list's read-out hooks at start",
    "mainwindow/ui/system_editor_wiring.cpp": "removes the lines of a removed logger",
    "mainwindow/ui/time_report_wiring.cpp": "offers the lines of active channels to the time reports",
    "mainwindow/ui/text_export_wiring.cpp": "plugs the line list into the text export",
    # the device dialogs
    "devconfig/ui/channel_table.cpp": "deletes derived lines and follows the line list's changes",
    "devconfig/ui/channel_memory_dialog.cpp": "offers the lines of the line list for clearing",
}

WINDOW_FOLDERS = {"ui", "dialogs", "controls"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def is_window(rel):
    """True for a path (relative to src/) inside a ui/, dialogs/ or controls/ folder."""
    return any(part in WINDOW_FOLDERS for part in rel.split("/")[:-1])


def library_of(rel):
    """The library a path belongs to: the longest entry of the tables that is a prefix of the path."""
    best = None
    for lib in LIBRARY_ORDER + SIDE_LIBRARIES:
        if rel.startswith(lib + "/") and (best is None or len(lib) > len(best)):
            best = lib
    return best if best is not None else rel.split("/")[0]


def subfolder_of(lib, rel):
    """The sub-folder of lib that holds rel ("" for files directly in the library's folder)."""
    inner = rel[len(lib) + 1:]
    return inner.split("/")[0] if "/" in inner else ""


def describe_order():
    return " <- ".join(LIBRARY_ORDER) + "; " + ", ".join(SIDE_LIBRARIES) + " beside mainwindow"


def library_rule(src_lib, dst_lib):
    """None when src_lib may include dst_lib, else the rule it breaks."""
    if src_lib == dst_lib:
        return None
    known = LIBRARY_ORDER + SIDE_LIBRARIES
    if src_lib not in known or dst_lib not in known:
        return None if src_lib not in known and dst_lib not in known else (
            "%s is not in the layer table" % (src_lib if src_lib not in known else dst_lib))
    if dst_lib in SIDE_LIBRARIES:
        return "nothing may include %s (it stands beside mainwindow)" % dst_lib
    if src_lib in SIDE_LIBRARIES:
        ceiling = LIBRARY_ORDER.index(SIDE_LIBRARY_CEILING)
        if LIBRARY_ORDER.index(dst_lib) > ceiling:
            return "%s may include %s and below, not %s" % (src_lib, SIDE_LIBRARY_CEILING, dst_lib)
        return None
    if LIBRARY_ORDER.index(dst_lib) > LIBRARY_ORDER.index(src_lib):
        return "%s may not include the higher library %s (%s)" % (src_lib, dst_lib, describe_order())
    return None


def subfolder_rule(lib, src_rel, dst_rel):
    """None when the sub-folder of src_rel may include that of dst_rel, else the rule it breaks."""
    order = SUBFOLDER_ORDER.get(lib)
    if order is None or is_window(src_rel):
        return None  # window folders stand above every logic sub-folder
    src_sub, dst_sub = subfolder_of(lib, src_rel), subfolder_of(lib, dst_rel)
    if src_sub == dst_sub or src_sub not in order or dst_sub not in order:
        return None
    if order.index(dst_sub) > order.index(src_sub):
        names = [s or "(top)" for s in order]
        return "%s/%s may not include the higher sub-folder %s/%s (%s)" % (
            lib, src_sub or "(top)", lib, dst_sub or "(top)", " <- ".join(names))
    return None


def unordered_subfolder_rule(rel):
    """None unless rel lies in a logic sub-folder that its library's order does not name."""
    lib = library_of(rel)
    order = SUBFOLDER_ORDER.get(lib)
    if order is None or is_window(rel):
        return None
    sub = subfolder_of(lib, rel)
    if sub in order:
        return None
    return "the sub-folder %s/%s has no place in the sub-folder order of %s (SUBFOLDER_ORDER)" % (lib, sub, lib)


def resolve(src_root, including, target):
    """The included file relative to src_root, or None when it is no file of src/."""
    for base in (os.path.dirname(including), src_root):
        path = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(path):
            rel = os.path.relpath(path, src_root).replace(os.sep, "/")
            return None if rel.startswith("../") else rel
    return None


def source_files(src_root):
    for folder, dirs, files in os.walk(src_root):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(folder, name)


def include_graph(src_root):
    """{path relative to src_root: [(line number, resolved include relative to src_root, as written)]}."""
    graph = {}
    for path in source_files(src_root):
        rel = os.path.relpath(path, src_root).replace(os.sep, "/")
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
        includes = []
        for number, line in enumerate(lines, start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = resolve(src_root, path, match.group(1))
            if target is not None:
                includes.append((number, target, match.group(1)))
        graph[rel] = includes
    return graph


def line_exposers(graph):
    """The headers whose include closure reaches the whole data line (dline.h itself included)."""
    exposing = {LINE_HEADER}
    changed = True
    while changed:
        changed = False
        for rel, includes in graph.items():
            if rel not in exposing and any(target in exposing for _, target, _ in includes):
                exposing.add(rel)
                changed = True
    return exposing


def line_reader_rule(src_rel, dst_rel, exposing):
    """None when src_rel may include dst_rel as a reader of data lines, else the rule it breaks."""
    if library_of(src_rel) not in LINE_READER_LIBRARIES or src_rel in LINE_CHANGERS:
        return None
    if dst_rel not in exposing:
        return None
    through = "" if dst_rel == LINE_HEADER else " (it includes %s)" % LINE_HEADER
    return "readers of data lines take the read-only view %s, not the whole line%s" % (LINE_VIEW_HEADER, through)


def check(src_root):
    """Every broken rule as (path relative to src_root's parent, line number, message)."""
    src_root = os.path.abspath(src_root)
    shown_root = os.path.dirname(src_root)
    graph = include_graph(src_root)
    exposing = line_exposers(graph)
    problems = []
    for rel in sorted(graph):
        shown = os.path.relpath(os.path.join(src_root, rel), shown_root).replace(os.sep, "/")
        unordered = unordered_subfolder_rule(rel)
        if unordered:
            problems.append((shown, 1, unordered))
        for number, target, written in graph[rel]:
            src_lib, dst_lib = library_of(rel), library_of(target)
            rules = [library_rule(src_lib, dst_lib)]
            if not is_window(rel) and is_window(target):
                rules.append("logic may not include window code (ui/, dialogs/, controls/)")
            if src_lib == dst_lib:
                rules.append(subfolder_rule(src_lib, rel, target))
            rules.append(line_reader_rule(rel, target, exposing))
            for rule in rules:
                if rule:
                    problems.append((shown, number, 'includes "%s": %s' % (written, rule)))
    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Checks the include graph of src/ against the layers.")
    parser.add_argument("--src", default=os.path.join(os.path.dirname(here), "src"),
                        help="the source folder to check (default: the project's src/)")
    parser.add_argument("--quiet", action="store_true", help="print nothing when the graph is clean")
    args = parser.parse_args()
    if not os.path.isdir(args.src):
        print("check_layers: no folder %s" % args.src, file=sys.stderr)
        return 2
    problems = check(args.src)
    for path, number, message in problems:
        print("%s:%d: %s" % (path, number, message))
    if problems:
        print("check_layers: %d include(s) against the layer order" % len(problems), file=sys.stderr)
        return 1
    if not args.quiet:
        print("check_layers: the include graph of %s follows the layer order" % os.path.relpath(args.src))
    return 0


if __name__ == "__main__":
    sys.exit(main())
