// The store of named axis configurations against "DiaNew.ini" text written by hand: a new file, a
// record with automatic bounds, empty fields without key, "#" read as empty, and removing.
#include "diagrams/yt/axis_config_store.h"

#include "diagrams/yt/axis_params.h"
#include "diagrams/yt/yt_record.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace diagrams {
namespace {

// A file that cannot be opened reads as empty, so it shows up as a mismatch in the comparison.
QByteArray fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class AxisConfigStore : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Initialised from dir, which therefore has to be declared first. The folder goes away with
    // the fixture, so each test starts without a file.
    QString path = dir.filePath("DiaNew.ini");
};

TEST_F(AxisConfigStore, ARecordWithAutomaticBoundsIsWrittenAsTheFileLaysItOut) {
    IniRecordStore store(path);
    store.open();
    EXPECT_EQ(fileText(path), "[Defaults]\n_Entries=0\n\n[Index]\n");

    // The X keys and the font's name and size in the text below come from the defaults of
    // AxisParams, as they are not set here.
    AxisParams p;
    p.axes[0] = {kNoValue, kNoValue, 10, 2.5, false, 2};
    p.axes[1] = {kNoValue, kNoValue, 20, 5, true, 1};
    p.axes[2] = {-5, 45, 10, 5, true, 0};
    p.header = QString();  // empty: no key
    p.fontStyle = 3;
    p.alignment = 2;
    // encodeAxisParams gets no name; withName puts it into the record, and the store takes the
    // section name from there.
    ASSERT_TRUE(store.store(IniRecordStore::withName(encodeAxisParams(p), "Halle 1")));
    EXPECT_EQ(fileText(path),
              "[Defaults]\n_Entries=1\n\n[Index]\nHalle 1=#\n\n"
              "[Halle 1]\n"
              "Y1_Min=NAN\nY1_Max=NAN\nY1_Haupt=10\nY1_Hilfs=2.5\nY1_HlfGitter=FALSE\n"
              "Y1_Format=NAN\nY2_Min=NAN\nY2_Max=2\n"
              "Y2_Haupt=20\nY2_Hilfs=5\nY2_HlfGitter=TRUE\nY2_Format=1\n"
              "Y3_Min=-5\nY3_Max=45\nY3_Haupt=10\nY3_Hilfs=5\nY3_HlfGitter=TRUE\nY3_Format=0\n"
              "X_Haupt=7\nX_Hilfs=6\nX_HlfGittter=TRUE\nX_Format=hh:nn:ss\nX_Zero=FALSE\n"
              "Font=Arial\nFontSize=9\nFontAttr=3\nFontJustify=3\n");

    // Read back it is the same record; "#" and a missing key read as empty.
    const std::optional<QByteArray> back = store.read("Halle 1");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, IniRecordStore::withName(encodeAxisParams(p), "Halle 1"));
    // The new line lands in [Halle 1] because that is the last section in the file.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("Titel=#\n");
    f.close();
    // This copy was read while the key was missing and the next one with "#" in place; both give a
    // zero length byte at 534.
    EXPECT_EQ(back->mid(534, 1), QByteArray(1, '\0'));
    EXPECT_EQ(store.read("Halle 1")->mid(534, 1), QByteArray(1, '\0'));
    EXPECT_FALSE(store.read("Halle 2"));

    EXPECT_TRUE(store.remove("Halle 1"));
    EXPECT_FALSE(store.remove("Halle 1"));
    // The count, the index line and the section are gone; one blank line more than in a new file
    // stays behind.
    EXPECT_EQ(fileText(path), "[Defaults]\n_Entries=0\n\n[Index]\n\n");
}

// A name is written both as a key under [Index] and as a section heading, so "=", brackets and
// line breaks would change how the file reads. Blanks are refused at the ends but allowed inside.
TEST_F(AxisConfigStore, NamesTheFileCannotKeep) {
    for (const char* name : {"", "a]b", "[a", "k=v", " a", "a ", "a\nb", "a\rb"})
        EXPECT_FALSE(IniRecordStore::acceptableName(QString::fromLatin1(name))) << name;
    for (const char* name : {"Halle 1", "a.b-c_d", "Ölkessel"})
        EXPECT_TRUE(IniRecordStore::acceptableName(QString::fromUtf8(name))) << name;
}

}  // namespace
}  // namespace diagrams
