#!/usr/bin/env python3
"""tools/check_layers.py on small source trees with known includes, and on the project's own src/."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from source_tree import write_tree

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CHECKER = os.path.join(ROOT, "tools", "check_layers.py")


def run(src):
    result = subprocess.run([sys.executable, CHECKER, "--src", src], capture_output=True, text=True)
    return result.returncode, result.stdout


class FixtureTree:
    """A src/ folder in a temporary directory; files are given as {path: [lines]}."""

    def __init__(self, files):
        self.dir = tempfile.TemporaryDirectory()
        self.src = os.path.join(self.dir.name, "src")
        write_tree(self.src, {path: "\n".join(lines) + "\n" for path, lines in files.items()})

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.dir.cleanup()


# Headers every case may include; each includes nothing.
HEADERS = [
    "platform/tick_clock.h",
    "foundation/services.h",
    "foundation/time/markers.h",
    "foundation/util/ansi.h",
    "foundation/settings/ini.h",
    "foundation/text/lang.h",
    "foundation/app/global_notify.h",
    "foundation/dialogs/logwin.h",
    "foundation/text/ui/widget_texts.h",
    "reports/print/document.h",
    "logger/protocol/transfer.h",
    "logger/images/ixon200.h",
    "logger/setup/darudezo.h",
    "logger/tables/systemtabelle.h",
    "measuring/stats/monster_list.h",
    "measuring/line/dline.h",
    "measuring/line/line_view.h",
    "measuring/line/ui/line_list.h",
    "measuring/lineselect/line_select_model.h",
    "measuring/ui/lineselect/line_select_list.h",
    "events/plugin_api.h",
    "events/store/event_file.h",
    "events/alarms/alert_client.h",
    "diagrams/diagram.h",
    "reports/report.h",
    "devconfig/editor.h",
    "mainwindow/main_window.h",
    "plugins/isdn/capi.h",
    "backup/service.h",
]


class LayerCheck(unittest.TestCase):
    def check_one(self, path, includes):
        """Runs the checker on the headers plus path with the given include lines (from line 3)."""
        files = {h: ["#pragma once"] for h in HEADERS}
        files[path] = ["// fixture", ""] + ['#include "%s"' % i for i in includes]
        with FixtureTree(files) as tree:
            return run(tree.src)

    def test_allowed_includes_pass(self):
        cases = [
            ("foundation/util/x.cpp", ["foundation/time/markers.h", "platform/tick_clock.h"]),
            ("foundation/settings/x.cpp", ["foundation/util/ansi.h", "foundation/services.h"]),
            ("foundation/app/x.cpp", ["foundation/text/lang.h", "foundation/settings/ini.h"]),
            ("foundation/dialogs/x.cpp", ["foundation/app/global_notify.h", "foundation/text/ui/widget_texts.h"]),
            ("foundation/text/ui/x.cpp", ["foundation/dialogs/logwin.h", "foundation/app/global_notify.h"]),
            ("logger/protocol/x.cpp", ["reports/print/document.h", "foundation/util/ansi.h"]),
            ("measuring/line/ui/x.cpp", ["measuring/line/dline.h", "foundation/dialogs/logwin.h"]),
            # measuring's window library: its logic and foundation's windows below; the dialogs above use it
            ("measuring/ui/lineselect/x.cpp", ["measuring/lineselect/line_select_model.h", "foundation/dialogs/logwin.h"]),
            ("reports/ui/x.cpp", ["measuring/ui/lineselect/line_select_list.h"]),
            ("reports/x.cpp", ["reports/print/document.h", "diagrams/diagram.h"]),
            ("mainwindow/x.cpp", ["devconfig/editor.h", "events/store/event_file.h"]),
            ("plugins/isdn/x.cpp", ["events/plugin_api.h", "plugins/isdn/capi.h", "logger/protocol/transfer.h"]),
            ("backup/x.cpp", ["events/store/event_file.h", "backup/service.h"]),
            ("measuring/line/y.cpp", ["dline.h", "x.moc", "ui_generated.h"]),  # beside it; generated files
            # the sub-folders of logger, measuring and events, each on lower ones
            ("logger/tables/x.cpp", ["logger/setup/darudezo.h", "logger/protocol/transfer.h", "logger/images/ixon200.h"]),
            ("logger/protocol/x.h", ["logger/setup/darudezo.h", "logger/images/ixon200.h"]),
            ("logger/tables/ui/x.cpp", ["logger/tables/systemtabelle.h"]),
            ("measuring/line/x.cpp", ["measuring/stats/monster_list.h"]),
            ("measuring/lineselect/x.cpp", ["measuring/line/line_view.h"]),
            ("events/alarms/x.cpp", ["events/store/event_file.h", "events/plugin_api.h"]),
        ]
        for path, includes in cases:
            with self.subTest(path=path):
                code, out = self.check_one(path, includes)
                self.assertEqual(code, 0, out)
                self.assertEqual(out.count("\n"), 1, out)

    def test_each_broken_rule_names_file_line_and_rule(self):
        cases = [
            # a library including a higher one
            ("foundation/util/x.cpp", "measuring/line/dline.h", "foundation may not include the higher library measuring"),
            ("reports/print/x.cpp", "reports/report.h", "reports/print may not include the higher library reports"),
            ("logger/protocol/x.cpp", "mainwindow/main_window.h", "logger may not include the higher library mainwindow"),
            # logic including window code, also within one library and through a plain relative include
            ("measuring/line/x.cpp", "measuring/line/ui/line_list.h", "logic may not include window code"),
            ("measuring/line/y.cpp", "ui/line_list.h", "logic may not include window code"),
            ("measuring/lineselect/x.cpp", "measuring/ui/lineselect/line_select_list.h",
             "logic may not include window code"),
            ("reports/x.cpp", "measuring/ui/lineselect/line_select_list.h", "logic may not include window code"),
            # measuring's window library includes nothing above measuring
            ("measuring/ui/lineselect/x.cpp", "events/store/event_file.h",
             "measuring may not include the higher library events"),
            ("measuring/ui/lineselect/x.cpp", "diagrams/diagram.h",
             "measuring may not include the higher library diagrams"),
            ("logger/protocol/x.h", "foundation/dialogs/logwin.h", "logic may not include window code"),
            # the side libraries
            ("plugins/isdn/x.cpp", "mainwindow/main_window.h", "plugins may include events and below, not mainwindow"),
            ("plugins/isdn/x.cpp", "diagrams/diagram.h", "plugins may include events and below, not diagrams"),
            ("plugins/isdn/x.cpp", "backup/service.h", "nothing may include backup"),
            ("mainwindow/x.cpp", "plugins/isdn/capi.h", "nothing may include plugins"),
            ("events/x.cpp", "plugins/isdn/capi.h", "nothing may include plugins"),
            # foundation's sub-folders
            ("foundation/settings/x.cpp", "foundation/app/global_notify.h",
             "foundation/settings may not include the higher sub-folder foundation/app"),
            ("foundation/settings/x.cpp", "foundation/text/lang.h",
             "foundation/settings may not include the higher sub-folder foundation/text"),
            ("foundation/time/x.h", "foundation/util/ansi.h",
             "foundation/time may not include the higher sub-folder foundation/util"),
            ("foundation/services.cpp", "foundation/time/markers.h",
             "foundation/(top) may not include the higher sub-folder foundation/time"),
            # the sub-folders of logger, measuring and events
            ("logger/images/x.cpp", "logger/tables/systemtabelle.h",
             "logger/images may not include the higher sub-folder logger/tables"),
            ("logger/setup/x.h", "logger/protocol/transfer.h",
             "logger/setup may not include the higher sub-folder logger/protocol"),
            ("logger/images/x.h", "logger/setup/darudezo.h",
             "logger/images may not include the higher sub-folder logger/setup"),
            ("measuring/stats/x.cpp", "measuring/line/dline.h",
             "measuring/stats may not include the higher sub-folder measuring/line"),
            ("events/store/x.cpp", "events/alarms/alert_client.h",
             "events/store may not include the higher sub-folder events/alarms"),
        ]
        for path, include, rule in cases:
            with self.subTest(path=path, include=include):
                code, out = self.check_one(path, ["platform/tick_clock.h", include])
                self.assertEqual(code, 1, out)
                self.assertIn('src/%s:4: includes "%s": %s' % (path, include, rule), out)
                self.assertEqual(out.count("\n"), 1, "only the wrong include is named:\n" + out)

    def test_a_logic_sub_folder_outside_its_librarys_order_is_named(self):
        code, out = self.check_one("logger/newfolder/x.cpp", ["logger/images/ixon200.h"])
        self.assertEqual(code, 1, out)
        self.assertIn("src/logger/newfolder/x.cpp:1: the sub-folder logger/newfolder has no place in the "
                      "sub-folder order of logger", out)
        code, out = self.check_one("logger/newfolder/ui/x.cpp", ["logger/images/ixon200.h"])
        self.assertEqual(code, 0, out)  # window code stands above the order

    def test_one_include_can_break_two_rules(self):
        code, out = self.check_one("foundation/util/x.cpp", ["measuring/line/ui/line_list.h"])
        self.assertEqual(code, 1)
        self.assertIn("foundation may not include the higher library measuring", out)
        self.assertIn("logic may not include window code", out)

    def test_readers_above_measuring_take_the_line_view(self):
        rule = "readers of data lines take the read-only view measuring/line/line_view.h, not the whole line"
        files = {h: ["#pragma once"] for h in HEADERS}
        # The line list's header takes the whole line.
        files["measuring/list/multi_line.h"] = ["#pragma once", '#include "measuring/line/dline.h"']
        cases = [
            # (file, include, the rule it breaks or None)
            ("diagrams/plot/x.cpp", "measuring/line/line_view.h", None),
            ("measuring/list/x.cpp", "measuring/line/dline.h", None),
            ("events/x.cpp", "measuring/line/dline.h", None),
            ("diagrams/ui/yt_diag_lines.cpp", "measuring/line/dline.h", None),  # changes lines
            ("diagrams/plot/x.cpp", "measuring/line/dline.h", rule),
            ("reports/x.cpp", "measuring/line/dline.h", rule),
            ("devconfig/x.cpp", "measuring/line/dline.h", rule),
            ("mainwindow/web/x.cpp", "measuring/line/dline.h", rule),
            ("diagrams/x.h", "measuring/list/multi_line.h", rule + " (it includes measuring/line/dline.h)"),
        ]
        for path, include, broken in cases:
            with self.subTest(path=path, include=include):
                tree_files = dict(files)
                tree_files[path] = ["// fixture", "", '#include "foundation/services.h"', '#include "%s"' % include]
                with FixtureTree(tree_files) as tree:
                    code, out = run(tree.src)
                if broken is None:
                    self.assertEqual(code, 0, out)
                else:
                    self.assertEqual(code, 1, out)
                    self.assertIn('src/%s:4: includes "%s": %s' % (path, include, broken), out)
                    self.assertEqual(out.count("\n"), 1, out)

    def test_a_wrong_include_in_the_project_fails_and_passes_once_removed(self):
        cases = [
            # a diagram file takes the whole data line
            ("diagrams/plot/line_drawing.cpp", "measuring/line/dline.h", "readers of data lines"),
            # a device image reads the system tables, a sub-folder above it
            ("logger/images/ixon200.cpp", "logger/tables/systemtabelle.h",
             "logger/images may not include the higher sub-folder logger/tables"),
        ]
        with tempfile.TemporaryDirectory() as tmp:
            src = os.path.join(tmp, "src")
            shutil.copytree(os.path.join(ROOT, "src"), src)
            for file, include, rule in cases:
                with self.subTest(file=file):
                    path = os.path.join(src, *file.split("/"))
                    with open(path, encoding="utf-8") as f:
                        original = f.read()
                    number = original.count("\n") + 1
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(original + '#include "%s"\n' % include)
                    code, out = run(src)
                    self.assertEqual(code, 1, out)
                    self.assertIn('src/%s:%d: includes "%s": %s' % (file, number, include, rule), out)
                    self.assertEqual(out.count("\n"), 1, out)
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(original)
                    code, out = run(src)
                    self.assertEqual(code, 0, out)

    def test_the_project_source_follows_the_layers(self):
        code, out = run(os.path.join(ROOT, "src"))
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
