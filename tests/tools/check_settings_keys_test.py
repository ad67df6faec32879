#!/usr/bin/env python3
"""tools/check_settings_keys.py on small source trees with known INI calls, and on the project's own src/."""

import os
import subprocess
import sys
import tempfile
import unittest

from source_tree import write_tree

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CHECKER = os.path.join(ROOT, "tools", "check_settings_keys.py")


def run(src):
    result = subprocess.run([sys.executable, CHECKER, "--src", src], capture_output=True, text=True)
    return result.returncode, result.stdout


def check_tree(files):
    """Exit code and report of the check on a src/ folder made of {path: text}."""
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, "src")
        write_tree(src, files)
        return run(src)


# The owner of [GWL] SOUND, spelled the way the settings files spell keys.
OWNER = {
    "foundation/settings/accessors.cpp": "\n".join([
        '#include "foundation/settings/ini.h"',
        "namespace {",
        'const QString kSection = QStringLiteral("GWL");',
        "}",
        "bool readSound() {",
        '    return ReadIniBoolean(kSection, QStringLiteral("SOUND"), true);',
        "}",
        "void writeSound(bool on) {",
        '    WriteIniBoolean(kSection, QStringLiteral("SOUND"), on);',
        "}",
    ]) + "\n",
}


class SecondSpelling(unittest.TestCase):
    def test_a_key_spelled_in_a_second_file_fails_naming_both_files(self):
        # (what the second file says, whether it is a second spelling of [GWL] SOUND)
        cases = [
            ('fs::ReadIniBoolean("GWL", "SOUND", false);', True),
            ('WriteIniBoolean(QStringLiteral("GWL"), QStringLiteral("SOUND"), on);', True),
            ('ReadIniBoolean("gwl", "Sound", false);', True),  # the INI files ignore case
            ('ini.readBoolean("GWL", "SOUND", true);', True),  # a read of one snapshot
            ('snapshot->readInteger("GWL", "SOUND", 1);', True),
            ('doc.setValue(QStringLiteral("GWL"), QStringLiteral("SOUND"), "1");', True),  # a loaded document
            ('fReadIniBoolean(file, "GWL", "SOUND", true);', True),  # any INI file
            ('constexpr char kGwl[] = "GWL";\nReadIniBoolean(kGwl, "SOUND", true);', True),
            ('const QLatin1String kKey("SOUND");\nReadIniBoolean("GWL", kKey, true);', True),
            ('ReadIniBoolean("GWL", "SOUNDS", true);', False),
            ('ReadIniBoolean("LSP", "SOUND", true);', False),
            ('ReadIniBoolean("GWL", QStringLiteral("SOUND%1").arg(n), true);', False),  # computed
            ('// ReadIniBoolean("GWL", "SOUND", true);', False),  # a comment
            ('/* WriteIniBoolean("GWL", "SOUND", on); */', False),
            ('label("GWL", "SOUND");', False),  # not an INI call
            ('sound = mainwindow::readSound();', False),  # the owner's reader
        ]
        for text, second in cases:
            with self.subTest(text=text):
                files = dict(OWNER)
                files["mainwindow/main_settings.cpp"] = "void f() {\n    " + text + "\n}\n"
                code, report = check_tree(files)
                if second:
                    self.assertEqual(code, 1, report)
                    self.assertIn("[GWL] SOUND", report)
                    self.assertIn("foundation/settings/accessors.cpp:6", report)
                    self.assertIn("mainwindow/main_settings.cpp:", report)
                else:
                    self.assertEqual(code, 0, report)

    def test_every_file_of_a_key_is_named_once(self):
        files = dict(OWNER)
        files["logger/logger_settings.cpp"] = ('ReadIniBoolean("GWL", "SOUND", true);\n'
                                               'ReadIniBoolean("GWL", "SOUND", true);\n')
        files["events/events_settings.h"] = 'inline bool b() { return ReadIniBoolean("GWL", "SOUND", true); }\n'
        code, report = check_tree(files)
        self.assertEqual(code, 1)
        self.assertEqual(report.strip(), "[GWL] SOUND is spelled in 3 files: events/events_settings.h:1, "
                         "foundation/settings/accessors.cpp:6, logger/logger_settings.cpp:1")

    def test_a_string_list_counts_as_its_section_s_count(self):
        # (the two files' calls, whether they spell one list twice)
        cases = [
            ('IniLoadStrings("SUMDIM", units, true);', 'IniSaveStrings(QStringLiteral("SUMDIM"), units);', True),
            ('IniLoadStrings("SUMDIM", units, true);', 'loadIniList(lines, file, "SumDim");', True),
            ('IniLoadStrings("SUMDIM", units, true);', 'ReadIniInteger("SUMDIM", "COUNT", 0);', True),
            ('saveIniList(lines, file, "SUMDIM");', 'saveIniList(lines, "SUMDIM", other);', False),
            ('IniLoadStrings("SUMDIM", units, true);', 'IniLoadStrings("MAXDIM", units, true);', False),
        ]
        for first, second, twice in cases:
            with self.subTest(first=first, second=second):
                code, report = check_tree({"reports/a_settings.cpp": first + "\n",
                                           "reports/ui/b_settings.cpp": second + "\n"})
                self.assertEqual(code, 1 if twice else 0, report)
                if twice:
                    self.assertIn("reports/a_settings.cpp:1, reports/ui/b_settings.cpp:1", report)

    def test_one_file_may_read_and_write_its_keys_as_often_as_it_likes(self):
        code, report = check_tree(OWNER)
        self.assertEqual(code, 0, report)


class OutsideTheSettingsFiles(unittest.TestCase):
    def test_a_program_ini_key_fails_outside_the_settings_files_even_when_spelled_once(self):
        # (file, what it says, whether it spells a key of the program INI file outside the settings files)
        cases = [
            ("mainwindow/documents.cpp", 'IniSaveStrings(QString::fromLatin1(kHistory), names);\n'
             'const char kHistory[] = "Lastopened";', True),
            ("reports/print/export_kinds.cpp", 'ReadIniInteger("SYSTEM", "EXPORT", 1);', True),
            ("diagrams/yt/legend.cpp", 'IniDocument doc = IniFile(returnIniFile()).load();\n'
             'doc.value("LEGENDE", "COUNT");', True),
            ("reports/print/auto.cpp", 'IniSnapshot ini(returnIniFile());\nini.readLongInt("AUTODOC", "Delta", 1);',
             True),
            ("reports/print/printer_settings.cpp", 'ReadIniInteger("SYSTEM", "EXPORT", 1);', False),
            ("foundation/settings/folders.cpp", 'ReadIniString("PATHS", "EVDB", "");', False),
            ("diagrams/diagrams_settings.h", 'IniSaveStrings("LEGENDE", names);', False),
            # the format of another file stays with the file that reads and writes it
            ("mainwindow/job_files.cpp", 'fReadIniString(job, "SETTINGS", "Printer", "");', False),
            ("reports/print/ui/printer_setup.cpp", 'IniSnapshot ini(file);\nini.readString("Setup", "Printer", "");',
             False),
            ("reports/tables/alle_reports.cpp", 'saveIniList(names, definitions, "REPORTDEFINITIONS");', False),
            ("mainwindow/options.cpp", 'ReadIniBoolean(section, key, true);', False),  # computed
            ("mainwindow/settings_window.cpp", 'ReadIniBoolean("GWL", "BEEP", true);', True),  # not a settings file
        ]
        for rel, text, outside in cases:
            with self.subTest(file=rel, text=text):
                code, report = check_tree({rel: "void f() {\n    " + text + "\n}\n"})
                self.assertEqual(code, 1 if outside else 0, report)
                if outside:
                    self.assertIn("of the program INI file is spelled outside the settings files: %s:" % rel, report)
                    self.assertNotIn("is spelled in", report)

    def test_a_key_spelled_twice_outside_is_named_for_both_faults(self):
        code, report = check_tree(dict(OWNER, **{"logger/a.cpp": 'ReadIniBoolean("GWL", "SOUND", true);\n'}))
        self.assertEqual(code, 1)
        self.assertEqual(report.strip().splitlines(), [
            "[GWL] SOUND is spelled in 2 files: foundation/settings/accessors.cpp:6, logger/a.cpp:1",
            "[GWL] SOUND of the program INI file is spelled outside the settings files: logger/a.cpp:1",
        ])


class ProjectTree(unittest.TestCase):
    def test_every_key_of_the_project_is_spelled_in_one_file(self):
        code, report = run(os.path.join(ROOT, "src"))
        self.assertEqual(code, 0, report)


if __name__ == "__main__":
    unittest.main()
