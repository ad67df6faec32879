#!/usr/bin/env python3
"""tools/check_hook_setters.py on small source trees with known hook setters, and on the project's own src/."""

import os
import subprocess
import sys
import tempfile
import unittest

from source_tree import write_tree

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CHECKER = os.path.join(ROOT, "tools", "check_hook_setters.py")

# A window that takes its opener through a setter, as the list of system tables does.
WINDOW = "\n".join([
    "#pragma once",
    "#include <functional>",
    "class TfrmList {",
    "public:",
    "    using AlarmOpener = std::function<void()>;",
    "    void setAlarmOpener(AlarmOpener opener) { open_ = std::move(opener); }",
    "    void setTitle(const QString& title);",
    "private:",
    "    AlarmOpener open_;",
    "};",
]) + "\n"


def check_tree(files, unset=""):
    """Exit code and report of the check on a src/ folder made of {path: text}."""
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, "src")
        write_tree(src, files)
        unset_file = os.path.join(root, "unset.txt")
        with open(unset_file, "w", encoding="utf-8") as f:
            f.write(unset)
        result = subprocess.run([sys.executable, CHECKER, "--src", src, "--unset", unset_file],
                                capture_output=True, text=True)
        return result.returncode, result.stdout


class HookSetters(unittest.TestCase):
    def test_a_hook_setter_counts_as_set_only_when_the_program_calls_it(self):
        # (what the program's wiring says, whether the check passes)
        cases = [
            ("", False),  # nobody sets the opener: the button does nothing
            ("void wire(TfrmList& list) { list.setAlarmOpener([] {}); }", True),
            ("void wire(TfrmList* list) {\n    list->setAlarmOpener(\n        [] {});\n}", True),
            ("void wire(TfrmList& list) { list.setTitle(QString()); }", False),  # another setter
            ("// list.setAlarmOpener([] {});", False),  # a comment sets nothing
            ("/* list.setAlarmOpener([] {}); */", False),
        ]
        for wiring, passes in cases:
            with self.subTest(wiring=wiring):
                code, report = check_tree({"tables/ui/list.h": WINDOW, "main/wiring.cpp": wiring + "\n"})
                self.assertEqual(code == 0, passes, report)
                if not passes:
                    self.assertIn("tables/ui/list.h:6: setAlarmOpener is never called by the program", report)

    def test_hook_setters_are_told_by_their_parameter(self):
        # (declaration in a header, whether it is a hook setter that nothing calls)
        cases = [
            ("void setCycleChangeObserver(std::function<void()> observer);", True),
            ("void setOnStop(std::function<void(int a, int b)> handler) { f_ = handler; }", True),
            ("static void setFrameSource(FrameSource source);", True),  # the type's name says it
            ("void setViewHooks(ViewHooks hooks);", True),
            ("void setListener(MainListListener* listener) { l_ = listener; }", True),
            ("void setPrinter(Printer p);", False),  # a value, no hook
            ("void setColour(const QColor& colour);", False),
            ("void setCount(int count);", False),
        ]
        for declaration, hook in cases:
            with self.subTest(declaration=declaration):
                code, report = check_tree({"a/b.h": "class X {\n    " + declaration + "\n};\n"})
                self.assertEqual(code != 0, hook, report)

    def test_a_setter_left_unset_on_purpose_passes_while_its_reason_holds(self):
        window = {"tables/ui/list.h": WINDOW}
        reason = "setAlarmOpener: tests only\n"
        code, report = check_tree(window, unset=reason)
        self.assertEqual(code, 0, report)
        # The program calls it after all: the entry is stale.
        code, report = check_tree(dict(window, **{"w.cpp": "void f(TfrmList& l) { l.setAlarmOpener({}); }\n"}),
                                  unset=reason)
        self.assertNotEqual(code, 0)
        self.assertIn("setAlarmOpener stands as unset on purpose, but the program calls it", report)
        # The setter is gone: the entry is stale.
        code, report = check_tree({"a.h": "struct A {};\n"}, unset=reason)
        self.assertNotEqual(code, 0)
        self.assertIn("setAlarmOpener stands as unset on purpose, but no header declares it", report)


class ProjectSources(unittest.TestCase):
    def test_the_program_sets_every_hook_setter_or_says_why_not(self):
        result = subprocess.run([sys.executable, CHECKER], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == "__main__":
    unittest.main()
