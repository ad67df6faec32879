/*
 * Checks how a collection of export definitions is read from a folder and written back:
 * ExtExport.INI lists the names, and each name has an .EXP file with line handles. The tests lay
 * these files down by hand, open a collection over them and compare the bytes once the block
 * holding it has ended, because most of them rely on the files being saved without an explicit
 * call. Which handles count as living lines comes from the fixture's set, which the collection
 * asks through callbacks. The last test takes the same path through ExportCollection() and
 * FreeExportCollection().
 */
#include "reports/exports/export_definitions.h"

#include "foundation/services.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/util/log_device.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace reports::exports {
namespace {

// The marker keeps a file that cannot be opened apart from an empty one, which yields an empty
// array.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Replaces any earlier content. The bytes are on disk when this returns, because the QFile closes
// as it goes out of scope. A failed ASSERT leaves only this helper; the calling test runs on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An export-definition folder and a line list whose handles the test chooses.
class ExportDefinitions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        foundation::util::LogDevice().Assign([this](const QString& l) { log << l; });
    }
    // The assigned function captures the fixture, so the log must let go of it before the fixture
    // is destroyed.
    void TearDown() override { foundation::util::LogDevice().Close(); }

    // Both callbacks read the set when they are called, so a later change to it reaches a
    // collection that already holds them. An empty set answers "there are no lines at all", which
    // is a different case from a single missing handle.
    DefinitionLines lines() {
        return DefinitionLines{[this] { return !existing.empty(); },
                               [this](std::int32_t h) { return existing.count(h) > 0; }};
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Keys count from zero: the names A and B give COUNT=2, 0=A and 1=B.
    void writeIni(const QStringList& names) {
        QByteArray text = "[EXPORTDEFINITIONS]\r\nCOUNT=" + QByteArray::number(names.size()) + "\r\n";
        for (int i = 0; i < names.size(); ++i) {
            text += QByteArray::number(i) + "=" + names[i].toUtf8() + "\r\n";
        }
        writeFile(path(QStringLiteral("ExtExport.INI")), text);
    }

    QTemporaryDir dir;
    std::set<std::int32_t> existing;
    QStringList log;
};

TEST_F(ExportDefinitions, HandFilesLoadAndSaveEqualAndShortFilesStopAtTheirEnd) {
    // n = 3, handles 7, -2, 0x01020304.
    const QByteArray exp = QByteArray::fromHex(
        "03000000"
        "07000000"
        "feffffff"
        "04030201");
    // The format is a 32-bit count followed by 32-bit handles, low byte first: feffffff is -2, and
    // 04030201 is 0x01020304, which would show a swapped byte order.
    writeFile(path(QStringLiteral("Halle.EXP")), exp);
    // n says 5, the file holds two handles.
    writeFile(path(QStringLiteral("Kurz.EXP")), QByteArray::fromHex("05000000"
                                                                    "0a000000"
                                                                    "0b000000"
                                                                    "ff"));
    writeIni({QStringLiteral("Halle"), QStringLiteral("Kurz")});
    // Every handle exists here, so a changed file can only come from reading and saving, not from
    // dropped lines.
    existing = {7, -2, 0x01020304, 10, 11};
    {
        tExportCollection c(dir.path(), lines());
        ASSERT_EQ(c.GetCount(), 2);
        EXPECT_EQ(c.GetOneExpConf(0)->handles(), (std::vector<std::int32_t>{7, -2, 0x01020304}));
        EXPECT_EQ(c.GetOneExpConf(1)->handles(), (std::vector<std::int32_t>{10, 11}));
        // A second collection over the folder is refused while the first one is alive.
        EXPECT_THROW(tExportCollection(dir.path(), lines()), eExportCollectionError);
    }
    EXPECT_EQ(fileBytes(path(QStringLiteral("Halle.EXP"))), exp);
    // The count is now the number of handles really read, 2 instead of 5, and the odd trailing
    // byte ff is gone.
    EXPECT_EQ(fileBytes(path(QStringLiteral("Kurz.EXP"))), QByteArray::fromHex("02000000"
                                                                               "0a000000"
                                                                               "0b000000"));
}

TEST_F(ExportDefinitions, WithoutLinesEveryDefinitionIsKeptAndWithLinesTheEmptyOnesGo) {
    writeFile(path(QStringLiteral("A.EXP")), QByteArray::fromHex("01000000"
                                                                 "05000000"));
    writeFile(path(QStringLiteral("B.EXP")), QByteArray::fromHex("02000000"
                                                                 "05000000"
                                                                 "06000000"));
    writeFile(path(QStringLiteral("Leer.EXP")), QByteArray::fromHex("00000000"));
    writeIni({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Leer")});
    {
        tExportCollection c(dir.path(), lines());
        // The set is still empty, so even an explicit save must not take handles 5 and 6 for
        // deleted, nor drop the definition without handles.
        c.SaveToFile();
        EXPECT_EQ(c.FillStrings(),
                  (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Leer")}));
        EXPECT_EQ(c.GetOneExpConf(1)->GetCount(), 2);
        EXPECT_FALSE(c.GetOneExpConf(0)->AllLinesDeleted());
    }
    EXPECT_EQ(foundation::settings::fReadIniInteger(path(QStringLiteral("ExtExport.INI")),
                                                    QStringLiteral("EXPORTDEFINITIONS"),
                                                    QStringLiteral("COUNT"), 0),
              3);

    // A loses its only handle and goes, B shrinks from {5, 6} to {6}, and Leer goes because it was
    // empty already.
    existing = {6};  // line 5 is gone
    {
        tExportCollection c(dir.path(), lines());
        c.SaveToFile();
        // B has moved up from index 1 to 0, so an index does not stay valid across a save that
        // drops definitions.
        EXPECT_EQ(c.FillStrings(), QStringList{QStringLiteral("B")});
        EXPECT_EQ(c.GetOneExpConf(0)->handles(), std::vector<std::int32_t>{6});
    }
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("A.EXP"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Leer.EXP"))));
    EXPECT_EQ(fileBytes(path(QStringLiteral("B.EXP"))), QByteArray::fromHex("01000000"
                                                                            "06000000"));
}

TEST_F(ExportDefinitions, NamesAreFoundInAnyCaseAndStoredWithoutTheirExtension) {
    existing = {1, 2};
    {
        tExportCollection c(dir.path(), lines());
        int index = -1;
        TOneExpConf* zone = c.AddExpConf(QStringLiteral("Zone.1"), index);
        ASSERT_NE(zone, nullptr);
        zone->Add(2);
        // A handle already present is refused with -1; the file checked below therefore holds it
        // once.
        EXPECT_EQ(zone->Add(2), -1);
        // The file name loses what follows the dot, while the definition is still found as
        // "zone.1" below.
        EXPECT_EQ(zone->CreateFileName(), path(QStringLiteral("Zone.EXP")));
        TOneExpConf* halle = c.AddExpConf(QStringLiteral("Halle"), index);
        halle->Add(1);
        // Adding a known name returns the existing object and sets the index to its place, so the
        // count stays at 2.
        EXPECT_EQ(c.AddExpConf(QStringLiteral("HALLE"), index), halle);
        EXPECT_EQ(index, 1);
        EXPECT_EQ(c.IndexByName(QStringLiteral("zone.1")), 0);
        EXPECT_EQ(c.GetCount(), 2);
        EXPECT_EQ(c.AddExpConf(QString(), index), nullptr);
        EXPECT_EQ(index, -1);
    }
    EXPECT_EQ(fileBytes(path(QStringLiteral("Zone.EXP"))), QByteArray::fromHex("01000000"
                                                                               "02000000"));
}

TEST_F(ExportDefinitions, NamesThatLeaveTheFolderWriteAndDeleteNothing) {
    // The collection's folder lies one level down, so that "../x" points at a file this test can
    // watch.
    const QString sub = path(QStringLiteral("defs"));
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString outside = path(QStringLiteral("x.EXP"));
    writeFile(outside, QByteArray::fromHex("01000000"
                                           "05000000"));
    QByteArray ini = "[EXPORTDEFINITIONS]\r\nCOUNT=3\r\n0=../x\r\n1=a/b\r\n2=Gut\r\n";
    writeFile(QDir(sub).filePath(QStringLiteral("ExtExport.INI")), ini);
    writeFile(QDir(sub).filePath(QStringLiteral("Gut.EXP")), QByteArray::fromHex("01000000"
                                                                                 "05000000"));
    existing = {9};  // line 5 is gone: a used "../x" would be emptied and its file deleted
    {
        tExportCollection c(sub, lines());
        // Gut is still listed although its handle 5 is gone: loading alone drops nothing.
        EXPECT_EQ(c.FillStrings(), QStringList{QStringLiteral("Gut")});
        // One entry for each of the two refused names.
        EXPECT_EQ(log.size(), 2);
    }
    EXPECT_EQ(fileBytes(outside), QByteArray::fromHex("01000000"
                                                      "05000000"));
    // Lists plain files of the upper folder only, so a stray file written beside x.EXP would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("x.EXP")});
}

// Sets a file's time of last change back, so that any later write shows.
void ageFile(const QString& path) {
    // ReadWrite keeps the content; WriteOnly would empty the file.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
}

bool writtenSinceAged(const QString& path) {
    // The time must equal the one set in ageFile. A missing file counts as written too, since its
    // time is invalid.
    return QFileInfo(path).lastModified() != QDateTime(QDate(2020, 1, 1), QTime(12, 0));
}

// The program's collection at the end of a copy of the program: the copy the user works in saves
// what its line list still holds (a definition loses the lines that are gone); a copy that ran a job
// for another holds only the job's lines, under handles of its own, and writes no file at all.
TEST_F(ExportDefinitions, AtItsEndOnlyTheCopyTheUserWorksInWritesTheDefinitions) {
    const QByteArray halle = QByteArray::fromHex(
        "03000000"
        "01000000"
        "02000000"
        "03000000");
    const QByteArray ini = "[EXPORTDEFINITIONS]\r\nCOUNT=1\r\n0=Halle\r\n";
    for (const bool jobCopy : {false, true}) {
        SCOPED_TRACE(jobCopy ? "job copy" : "the user's copy");
        QTemporaryDir program;
        ASSERT_TRUE(program.isValid());
        // Must be set before the folder is looked up, so that the lookup lands in this pass's
        // temporary directory.
        qputenv("VRG_PROGRAM_DIR", QFile::encodeName(program.path()));
        const QString folder = foundation::settings::welcherPfad(13, true);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString exp = QDir(folder).filePath(QStringLiteral("Halle.EXP"));
        const QString iniFile = QDir(folder).filePath(QStringLiteral("ExtExport.INI"));
        writeFile(exp, halle);
        writeFile(iniFile, ini);
        // Ageing comes after the writing, which would otherwise set the time anew.
        ageFile(exp);
        ageFile(iniFile);
        existing = {2};  // this copy's line list holds one of the three handles
        // Set before the collection is first used and reset only after it is freed, so the flag
        // holds for its whole life.
        foundation::g_jobCopy = jobCopy;
        ExportCollection().lines() = lines();
        // All three handles are still there after loading; handles 1 and 3 go only when the
        // collection is freed.
        ASSERT_EQ(ExportCollection().GetOneExpConf(0)->GetCount(), 3);
        FreeExportCollection();
        foundation::g_jobCopy = false;
        EXPECT_EQ(fileBytes(exp), jobCopy ? halle
                                          : QByteArray::fromHex("01000000"
                                                                "02000000"));
        // The time also reveals a rewrite with identical bytes, which the comparison above would
        // miss.
        EXPECT_EQ(writtenSinceAged(exp), !jobCopy);
        // The list of definitions is the same either way: the settings writer leaves a file whose text
        // would not change as it is, so only the job copy's "writes nothing" shows in its time.
        EXPECT_EQ(fileBytes(iniFile), ini);
        if (jobCopy) {
            EXPECT_FALSE(writtenSinceAged(iniFile));
        }
    }
    // The variable belongs to the whole process and would otherwise point later tests at a removed
    // directory.
    qunsetenv("VRG_PROGRAM_DIR");
}

}  // namespace
}  // namespace reports::exports
