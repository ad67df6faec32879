// Merging another data file into the open set-up, and the single-diagram file.

#include "foundation/time/markers.h"
#include "setup_fixture.h"

#include <gtest/gtest.h>

namespace logger::setup {
namespace {

using foundation::time::kNoValue;
using logger::testing::Sink;
using logger::testing::Stream;
using testing::banner;
using testing::Bytes;
using testing::channelRecord;
using testing::cycleBlock;
using testing::emptyTables;

class SetupMerge : public testing::SetupTest {};

// The file merged in: instrument "TMX" at address 7 named "Fremd", channels (7, 1) and (7, 2).
QByteArray otherFile() {
    Bytes b;
    banner(b);
    b.u8(1).zeros(99);
    b.u32(0xADC987F0).text("Anderer Titel").text("").i16(0);
    b.i16(1).raw(testing::descriptionRecord("TMX", 4));
    b.i16(1).i16(0).i16(7).shortString("Fremd", 40).u8(2).shortString("V2", 8);
    b.u32(0xFA145BC2).i16(2);
    b.raw(channelRecord(7, 1, "Fremd 1", "", 1).data);
    b.raw(channelRecord(7, 2, "Fremd 2", "", 1).data);
    cycleBlock(b, 99);
    emptyTables(b);
    return b.data;
}

TEST_F(SetupMerge, AMergedFileAddsWhatIsNewAndMarksWhatIsKnown) {
    setup->SetTitle("Eigen");
    setup->AddTonetzWerk(4, 7);
    TKanalRecord* own = nullptr;
    setup->AddToKanalListe(7, 1, 3, 0, 0, 1, kNoValue, kNoValue, 1, "", "", "", "", 0, &own);
    cycle.SetZyklusZeit(5);

    Stream in(otherFile() + "MERGED LINES");
    ASSERT_TRUE(setup->DateiDazuLaden(in.io())) << setup->lastError().toStdString();
    EXPECT_EQ(lines.calls.last(), "LoadALot");
    EXPECT_EQ(lines.readBack, "MERGED LINES");

    EXPECT_EQ(setup->channelCount(), 2);
    EXPECT_EQ(own->mergeMark(), 1);  // named again: kept as it is, marked
    EXPECT_EQ(own->description(), "");
    const TKanalRecord* added = setup->FindeKanalRecord(7, 2);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->mergeMark(), 0);
    EXPECT_EQ(added->channelObject(), nullptr);
    EXPECT_EQ(setup->GetpNetzRecord(0)->name(), "Fremd");
    EXPECT_FALSE(setup->ThisToolIsRovora5(7));  // the merged ROVORA-5 fields are not taken
    EXPECT_EQ(setup->GetTitle(), "Eigen");
    EXPECT_EQ(cycle.getZyklusZeit(), 5);

    // Saved records never carry the merge mark.
    Sink out;
    ASSERT_TRUE(setup->SaveToFile(out.io()));
    EXPECT_EQ(own->mergeMark(), 0);
}

TEST_F(SetupMerge, WithTheMergeOptionOffOnlyKnownChannelsTakeTheMergedFile) {
    setup->AddTonetzWerk(4, 7);
    TKanalRecord* own = nullptr;
    setup->AddToKanalListe(7, 1, 3, 0, 0, 1, kNoValue, kNoValue, 1, "", "", "", "", 0, &own);
    ASSERT_TRUE(setup->mergeReplaces());  // on from the start

    setup->setMergeReplaces(false);
    Stream in(otherFile() + "MERGED LINES");
    ASSERT_TRUE(setup->DateiDazuLaden(in.io())) << setup->lastError().toStdString();
    EXPECT_EQ(lines.readBack, "MERGED LINES");  // the line list still reads the merged lines
    EXPECT_EQ(setup->channelCount(), 1);
    EXPECT_EQ(own->mergeMark(), 1);
    EXPECT_EQ(setup->FindeKanalRecord(7, 2), nullptr);

    // Back on, the next merge adds the new channel again.
    setup->setMergeReplaces(true);
    Stream again(otherFile() + "MERGED LINES");
    ASSERT_TRUE(setup->DateiDazuLaden(again.io()));
    EXPECT_NE(setup->FindeKanalRecord(7, 2), nullptr);
}

TEST_F(SetupMerge, SingleDiagramFiles) {
    setup->AddTonetzWerk(4, 7);
    setup->AddTonetzWerk(5, 9);
    setup->AddToKanalListe(7, 1, 3, 0, 0, 1, kNoValue, kNoValue, 1, "", "", "", "", 0);
    setup->AddToKanalListe(9, 1, 3, 0, 0, 1, kNoValue, kNoValue, 1, "", "", "", "", 0);
    tables.Add("Anlage");
    setup->SetNTS(true);

    // Nothing tagged: no devices, networks or channels, but the whole system-table block.
    Sink empty;
    ASSERT_TRUE(setup->SaveEinzelDiaFile(empty.io()));
    Sink tablesOnly;
    tables.SaveToFile(tablesOnly.io(), false);
    const QByteArray e = empty.bytes();
    EXPECT_TRUE(e.endsWith(tablesOnly.bytes()));
    const auto f = fresh();
    Stream in(e);
    ASSERT_TRUE(f->setup->LoadFromFile(in.io()));
    EXPECT_EQ(f->setup->AnzahlGeraete(), 0);
    EXPECT_EQ(f->setup->getNetzLineCount(), 0);
    EXPECT_EQ(f->setup->channelCount(), 0);
    EXPECT_EQ(f->tables.GetCount(), 1);

    setup->setChannelFlag(9, 1);
    Sink one;
    ASSERT_TRUE(setup->SaveEinzelDiaFile(one.io()));
    const auto g = fresh();
    Stream oneIn(one.bytes());
    ASSERT_TRUE(g->setup->LoadFromFile(oneIn.io()));
    EXPECT_EQ(g->setup->getNetzLineCount(), 1);
    EXPECT_EQ(g->setup->getNetzAdresse(0), 9);
    EXPECT_EQ(g->setup->AnzahlGeraete(), 1);
    ASSERT_EQ(g->setup->channelCount(), 1);
    EXPECT_EQ(g->setup->getpKanalrecord(0)->device(), 9);

    // None of it touched the document's changed flags.
    EXPECT_TRUE(setup->changed());
    EXPECT_TRUE(tables.GetNTS());
    setup->ResetAllSaveFlags();
    EXPECT_TRUE(setup->changed());
    EXPECT_EQ(setup->getNetzLineCount(), 2);
}

}  // namespace
}  // namespace logger::setup
