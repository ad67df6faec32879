/*
 * Maps folder kinds, given as numbers, to paths and checks the three things that shape the answer:
 * the default name below the program folder, an entry in the [PATHS] section of the program INI
 * that overrides it, and the create flag. Each test starts in the fixture's empty temporary
 * folder, so defaults hold until a test writes an entry.
 */
#include "foundation/settings/folders.h"

#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/settings/program_folder.h"

#include <QDir>
#include <QFileInfo>

using namespace foundation::settings;

using Folders = ProgramDirTest;

TEST_F(Folders, DefaultsLieBelowTheProgramFolder) {
    const std::pair<int, const char*> cases[] = {
        {1, "Data"},     {2, "Config"},   {3, "Export"},      {4, "Data"},       {5, "Rules"},
        {6, "Vars"},     {7, "Pictures"}, {8, "Listen"},      {9, "Backup"},     {10, "Print"},
        {11, "Ixon"},    {12, "Temp"},    {13, "Expconf"},    {14, "Web"},       {15, "Db"},
        {16, "mReport"}, {17, "Layouts"}, {18, "Mkt-Config"}, {19, "RunErrors"}, {20, "XML"},
    };
    for (const auto& [kind, sub] : cases) {
        EXPECT_EQ(welcherPfad(kind, false), folder() + sub) << kind;
    }
    // Kinds 0 and 21, just outside the table, give the program folder itself, with its trailing
    // slash.
    EXPECT_EQ(welcherPfad(0, true), folder());
    EXPECT_EQ(welcherPfad(21, false), folder());
    // Asking without the create flag must leave no trace on disk, not even an INI file.
    EXPECT_TRUE(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(Folders, CreateMakesTheFolderUnlessForbidden) {
    EXPECT_EQ(welcherPfad(3, true), folder() + "Export");
    EXPECT_TRUE(QFileInfo(folder() + "Export").isDir());

    setFolderCreationAllowed(false);
    EXPECT_EQ(welcherPfad(9, true), folder() + "Backup");
    EXPECT_FALSE(QFileInfo::exists(folder() + "Backup"));
    // The deep/er/Data step needs creation allowed again, and the fixture's TearDown does not
    // reset this switch.
    setFolderCreationAllowed(true);

    WriteIniString("PATHS", "DATA", folder() + "deep/er/Data");
    EXPECT_EQ(welcherPfad(1, true), folder() + "deep/er/Data");
    EXPECT_TRUE(QFileInfo(folder() + "deep/er/Data").isDir());

    writeFile(folder() + "blocked", "a file, not a folder");
    WriteIniString("PATHS", "TEMP", folder() + "blocked/Temp");
    EXPECT_EQ(welcherPfad(12, true), folder() + "blocked/Temp");  // a failed creation is silent
}

TEST_F(Folders, SetWelcherPfadStoresSettableKindsAsGiven) {
    SetWelcherPfad(1, "/srv/Mess Daten/");
    SetWelcherPfad(14, "/var/www/vrg");
    // Kinds 15 and 0 cannot be redirected: no entry is written and the lookups below still give
    // the defaults.
    SetWelcherPfad(15, "/elsewhere/Db");
    SetWelcherPfad(0, "/elsewhere");
    // The trailing slash is dropped when the path is stored.
    EXPECT_EQ(ReadIniString("paths", "data", ""), "/srv/Mess Daten");
    EXPECT_EQ(welcherPfad(1, false), "/srv/Mess Daten");
    EXPECT_EQ(welcherPfad(14, false), "/var/www/vrg");
    EXPECT_EQ(welcherPfad(15, false), folder() + "Db");
    EXPECT_EQ(ReadIniString("PATHS", "EVDB", "none"), "none");
    EXPECT_EQ(programmPfad(), folder());

    WriteIniString("PATHS", "EXPORT", "");
    EXPECT_EQ(welcherPfad(3, false), folder() + "Export");  // an empty entry means the default
}
