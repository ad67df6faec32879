// The user's date/time mask list in [DATETIMEFORMAT].
#include "diagrams/date_masks.h"
#include "foundation/settings/ini_file.h"
#include "foundation/time/date_mask.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using diagrams::DateMaskList;

// Each test gets a new fixture object and with it an empty temporary directory, which is deleted
// at the end, so no settings file passes from one test to the next.
class DateMasks : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString ini() const { return dir.path() + QStringLiteral("/VRG7.INI"); }
    // Replaces the whole file. The QFile closes when the function returns, so the text is on disk
    // before a test reads it. A failed ASSERT leaves only this helper, not the calling test.
    void write(const QByteArray& text) {
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

TEST_F(DateMasks, EmptyEntriesAreSkippedAndTheListIsSorted) {
    // COUNT includes the empty H2: an empty entry is passed over without ending the list, so H3 is
    // still read.
    write("[DATETIMEFORMAT]\nCOUNT=3\nH1=hh:nn\nH2=\nH3=dd.mm.yyyy\n");
    EXPECT_EQ(diagrams::loadDateMasks(ini()).masks(), (QStringList{"dd.mm.yyyy", "hh:nn"}));
    // Without the section the list is empty.
    EXPECT_TRUE(diagrams::loadDateMasks(dir.path() + QStringLiteral("/none.ini")).masks().isEmpty());
}

TEST_F(DateMasks, AMaskIsHeldOnceWhateverItsCase) {
    DateMaskList list;
    EXPECT_TRUE(list.add(QStringLiteral("hh:nn")));
    EXPECT_TRUE(list.add(QStringLiteral("dd.mm")));
    EXPECT_TRUE(list.add(QStringLiteral("MM.yyyy")));
    // A copy to compare with, since a refused mask must leave the order and the spelling first
    // entered untouched.
    const QStringList before = list.masks();
    EXPECT_FALSE(list.add(QStringLiteral("HH:NN")));
    EXPECT_FALSE(list.add(QStringLiteral("dd.mm")));
    EXPECT_EQ(list.masks(), before);
    // Sorting ignores case as well. By character code the capital M would come before the small
    // letters, but here "MM.yyyy" is last.
    EXPECT_EQ(before, (QStringList{"dd.mm", "hh:nn", "MM.yyyy"}));
    EXPECT_EQ(list.indexOf(QStringLiteral("mm.YYYY")), 2);
    EXPECT_TRUE(list.remove(QStringLiteral("hh:nn")));
    EXPECT_FALSE(list.remove(QStringLiteral("ss")));
    EXPECT_EQ(list.masks(), (QStringList{"dd.mm", "MM.yyyy"}));
}

TEST_F(DateMasks, SavingReplacesTheSectionInOrderFromH1) {
    // The old section has more entries than the new list. H3 and H4 must be gone after saving,
    // while the other section stays.
    write("[DATETIMEFORMAT]\nCOUNT=4\nH1=old\nH2=a\nH3=b\nH4=c\n[OTHER]\nX=1\n");
    DateMaskList list;
    // Added in reverse order, so H1 and H2 show that the sorted order is what gets saved.
    list.add(QStringLiteral("nn:ss"));
    list.add(QStringLiteral("dd.mm.yy"));
    diagrams::saveDateMasks(ini(), list);
    const foundation::settings::IniFile file(ini());
    EXPECT_EQ(file.keys(QStringLiteral("DATETIMEFORMAT")), (QStringList{"COUNT", "H1", "H2"}));
    EXPECT_EQ(file.readString(QStringLiteral("DATETIMEFORMAT"), QStringLiteral("H1"), {}), QStringLiteral("dd.mm.yy"));
    EXPECT_EQ(file.readString(QStringLiteral("DATETIMEFORMAT"), QStringLiteral("H2"), {}), QStringLiteral("nn:ss"));
    EXPECT_EQ(file.readString(QStringLiteral("OTHER"), QStringLiteral("X"), {}), QStringLiteral("1"));
    EXPECT_EQ(diagrams::loadDateMasks(ini()).masks(), list.masks());
}

TEST_F(DateMasks, AnEmptyMaskPreviewsTheStandardMask) {
    // A moment before the zero point of the time scale. Both sides are formatted by the same
    // function, so the test shows which mask is chosen and not what the text looks like.
    const std::int32_t moment = -200000000;
    EXPECT_EQ(diagrams::dateMaskPreview(QString(), moment),
              foundation::time::formatDateMask(QStringLiteral("dd.mm.yyy hh:nn:ss"), moment));
    EXPECT_EQ(diagrams::dateMaskPreview(QStringLiteral("hh"), moment),
              foundation::time::formatDateMask(QStringLiteral("hh"), moment));
}

}  // namespace
