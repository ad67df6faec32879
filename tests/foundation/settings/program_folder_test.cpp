/*
 * Checks how the program finds its folder and derives file names from its own executable. The
 * folder comes from VRG_PROGRAM_DIR or, without it, from the place of the executable, and the INI
 * and USR names join it with the executable's base name. The last test covers helpers that work on
 * path strings alone.
 */
#include "foundation/settings/program_folder.h"

#include "foundation/settings/program_dir_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace foundation::settings;

TEST(ProgramFolder, BaseNameIsTheFileNameUpToItsFirstDot) {
    // Dots in folder names do not count, and a backslash separates folders as a slash does.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/vrg/My.Prog", "My"},    {"/opt/vrg/My.Prog.exe", "My"}, {"/opt/vrg/VRG7", "VRG7"},
        {"/opt/vrg/VRG7.EXE", "VRG7"}, {"/opt/v1.2/VRG7", "VRG7"},     {"VRG7", "VRG7"},
        {"C:\\VRG\\VRG7.EXE", "VRG7"},
    };
    for (const auto& [path, base] : cases) {
        EXPECT_EQ(exeBaseNameOf(path), base) << path;
    }
}

TEST_F(ProgramDirTest, FilesNamedAfterTheExecutable) {
    EXPECT_EQ(programmPfad(), folder());
    const QString base = exeBaseName();
    EXPECT_EQ(base, exeBaseNameOf(QFileInfo("/proc/self/exe").symLinkTarget()));
    EXPECT_EQ(returnIniFile(), folder() + base + ".INI");
    EXPECT_EQ(returnUSRFile(), folder() + base + ".USR");
    EXPECT_EQ(myEXEFile(), base + ".EXE");

    // An existing file whose name differs only in case is preferred to the standard spelling.
    writeFile(folder() + base.toLower() + ".usr", "x");
    EXPECT_EQ(returnUSRFile(), folder() + base.toLower() + ".usr");
}

TEST(ProgramFolder, WithoutTheVariableItIsTheExecutablesFolder) {
    qunsetenv("VRG_PROGRAM_DIR");
    const QString exeFolder = QFileInfo(QFileInfo("/proc/self/exe").symLinkTarget()).path() + "/";
    EXPECT_EQ(programmPfad(), exeFolder);
    qputenv("VRG_PROGRAM_DIR", "/srv/vrg");
    EXPECT_EQ(programmPfad(), "/srv/vrg/");  // looked at on every call, trailing "/" added
    // This test has no fixture to clean up, so it removes the variable itself.
    qunsetenv("VRG_PROGRAM_DIR");
}

TEST(ProgramFolder, NameHelpers) {
    // Unlike the base name, the ending starts at the last dot of the file name, and a missing dot
    // before the new ending is added.
    const std::tuple<const char*, const char*, const char*> endings[] = {
        {"/jobs/job1.txt", ".ini", "/jobs/job1.ini"},
        {"/jobs/job1", ".INI", "/jobs/job1.INI"},
        {"/jo.bs/job1", "USR", "/jo.bs/job1.USR"},
        {"a.b.c", ".EXE", "a.b.EXE"},
    };
    for (const auto& [name, ext, expected] : endings) {
        EXPECT_EQ(StandardEndung(name, ext), expected) << name;
    }
    // The root folder keeps its slash, while a bare name has an empty folder.
    const std::tuple<const char*, const char*, const char*> paths[] = {
        {"/home/cora/jobs/x.vrg", "/home/cora/jobs", "/home/cora/jobs/EmailAttachment.vrg"},
        {"/x.vrg", "/", "/EmailAttachment.vrg"},
        {"x.vrg", "", "EmailAttachment.vrg"},
    };
    for (const auto& [file, folder, attachment] : paths) {
        EXPECT_EQ(returnpath(file), folder) << file;
        EXPECT_EQ(VRGfile(file), attachment) << file;
    }
}
