// Networks, channel records and derived lines of the measurement set-up.

#include "foundation/time/markers.h"
#include "logger/images/image_factory.h"
#include "setup_fixture.h"

#include <gtest/gtest.h>

namespace logger::setup {
namespace {

using foundation::time::kNoValue;

class SetupChannels : public testing::SetupTest {};

TEST_F(SetupChannels, NetworksTakeTheirDeviceFromTheDescriptionFile) {
    int networkNotices = 0;
    setup->setNetworksChangedObserver([&] { ++networkNotices; });
    EXPECT_TRUE(setup->AddTonetzWerk(4, 7));
    EXPECT_EQ(setup->AnzahlGeraete(), 1);
    EXPECT_EQ(setup->getpInternRecByNetzAdress(7)->name(), "TMX");
    EXPECT_TRUE(setup->changed());

    // The same type again: refused, told, and the set-up is not marked.
    setup->SetNTS(false);
    EXPECT_FALSE(setup->AddTonetzWerk(4, 7));
    EXPECT_FALSE(setup->changed());
    EXPECT_EQ(networkNotices, 2);

    // Another type replaces the record; the device record stays in the list.
    EXPECT_TRUE(setup->AddTonetzWerk(5, 7));
    EXPECT_EQ(setup->getNetzLineCount(), 1);
    EXPECT_EQ(setup->AnzahlGeraete(), 2);
    EXPECT_EQ(setup->getpInternRecByNetzAdress(7)->name(), "T5");
    EXPECT_FALSE(setup->AddTonetzWerk(77, 8));  // no such type
    EXPECT_EQ(setup->getNetzLineCount(), 1);
    EXPECT_TRUE(setup->ToolIsRovora());  // two device records
    EXPECT_EQ(setup->getCommand(7, 0)[0], 1);
    EXPECT_EQ(setup->getCommand(99, 0)[0], 0);  // no network record
}

TEST_F(SetupChannels, DerivedAndInstrumentChannelRecords) {
    TKanalRecord* record = nullptr;
    // A channel of 0 or more needs a network record.
    EXPECT_FALSE(setup->AddToKanalListe(7, 3, 0, 0, 0, 1, kNoValue, kNoValue, 1, "", "", "", "", 0, &record));
    EXPECT_EQ(setup->channelCount(), 0);

    setup->AddTonetzWerk(4, 7);
    ASSERT_TRUE(
        setup->AddToKanalListe(7, 3, 3, 7, 0, 1, 1.5, 9.5, 1, "K3", "bar", "Beschreibung", "F", 1, &record));
    EXPECT_EQ(record->decimals(), 1);      // its sensor's
    EXPECT_EQ(record->description(), "");  // descriptions and formulas only for derived lines
    EXPECT_EQ(record->shortName(), "K3");
    EXPECT_EQ(record->get<std::uint32_t>(407), 0xBB517EFDu);

    ASSERT_TRUE(setup->AddToKanalListe(-1, -1, 0, 0, 0, 1, kNoValue, kNoValue, 0, "A", "", "Summe",
                                       "IX07M03+1", 0, &record));
    EXPECT_EQ(record->decimals(), 2);
    EXPECT_EQ(record->formula(), "IX07M03+1");
    EXPECT_EQ(record->description(), "Summe");
    EXPECT_EQ(setup->channelCount(), 2);
    // The same record again is updated, not added.
    setup->AddToKanalListe(-1, -1, 0, 0, 0, 1, kNoValue, kNoValue, 0, "A", "", "Summe 2", "", 0, &record);
    EXPECT_EQ(setup->channelCount(), 2);
    EXPECT_EQ(record->description(), "Summe 2");

    int seen = 0;
    setup->EnumerateChannels(7, [&](std::int16_t address, std::int16_t channel, std::uint8_t mode) {
        EXPECT_EQ(address, 7);
        EXPECT_EQ(channel, 3);
        EXPECT_EQ(mode, 1);
        ++seen;
    });
    EXPECT_EQ(seen, 1);
}

TEST_F(SetupChannels, NumbersOfNewDerivedLines) {
    EXPECT_EQ(setup->FindeErsteSummenNumber(), -1);
    for (std::int16_t channel : {-1, -4})
        setup->AddToKanalListe(-5, channel, 0, 0, 0, 1, kNoValue, kNoValue, 0, "", "", "", "", 0);
    setup->AddToKanalListe(-1, -1, 0, 0, 0, 1, kNoValue, kNoValue, 0, "", "", "", "", 0);
    EXPECT_EQ(setup->FindeErsteSummenNumber(), -5);
    EXPECT_EQ(setup->FindeErsteFormelNummer(), -2);
    EXPECT_EQ(setup->FindeErsteAverageNumber(), -1);
    EXPECT_EQ(setup->FindeErstePdWertNummer(), -1);
    EXPECT_FALSE(DArudezo::getisFormel(*setup->FindeKanalRecord(-5, -1)));
    EXPECT_TRUE(DArudezo::getisFormel(*setup->FindeKanalRecord(-1, -1)));
}

// A logger channel bound again after a change: the record takes the channel's settings and object;
// a record that changed makes its line re-read it.
TEST_F(SetupChannels, LoggerChannelsTakeTheirChannelsSettings) {
    std::shared_ptr<images::TIxon200> image = images::createImageForTypeCode(1);
    images::tIxon200Kanal* c = image->getKanal(1);
    c->setDarstellungsgroesse_min(0.0f);
    c->setDarstellungsgroesse_max(100.0f);
    c->setRelModus(0x01);  // alarm active
    c->setAlarmMax(32760);
    c->setAlarmMin(0xFFFD);  // not set
    c->setKommastelle(3);
    c->setEinheit(std::uint16_t('G' | 'C' << 8));
    const std::shared_ptr<const images::tIxon200Kanal> channel(image, c);

    EXPECT_TRUE(setup->AddIxonToKanalListe(5, 1, false, false, true, 1, channel, "Vorlauf"));
    TKanalRecord* r = setup->FindeKanalRecord(5, 1);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->channelObject().get(), c);
    EXPECT_EQ(r->description(), "Vorlauf");
    EXPECT_EQ(r->unitIndex(), 7);
    EXPECT_DOUBLE_EQ(r->upperLimit(), 50.0);
    EXPECT_EQ(r->lowerLimit(), kNoValue);
    EXPECT_EQ(r->decimals(), 3);
    // Tagged, so that a reader of the saved record keeps the logger's decimal places.
    EXPECT_EQ(r->get<std::uint32_t>(channel_field::kDecimalsTag), channel_field::kDecimalsTagValue);
    EXPECT_EQ(r->inUse(), 1);
    EXPECT_EQ(r->get<std::int16_t>(240), -3);  // the old layout has no pre-alarm
    EXPECT_TRUE(lines.updated.empty());

    // Bound again unchanged: no update; existing records answer the force flag.
    EXPECT_FALSE(setup->AddIxonToKanalListe(5, 1, false, false, true, 1, channel, "Vorlauf"));
    EXPECT_TRUE(lines.updated.empty());
    c->setRelModus(0);  // alarm off: no limits
    EXPECT_TRUE(setup->AddIxonToKanalListe(5, 1, true, false, false, 1, channel, "Vorlauf"));
    EXPECT_EQ(r->upperLimit(), kNoValue);
    EXPECT_EQ(r->inUse(), 0);
    EXPECT_EQ(lines.updated, (std::vector<TKanalRecord*>{r}));
    EXPECT_EQ(setup->channelCount(), 1);
}

TEST_F(SetupChannels, CreatingAndDeletingLines) {
    setup->AddToKanalListe(-1, -1, 0, 0, 0, 1, kNoValue, kNoValue, 0, "", "", "", "", 0);
    setup->AddToKanalListe(-1, -2, 0, 0, 0, 1, kNoValue, kNoValue, 0, "", "", "", "", 0);
    lines.calls.clear();
    setup->createLines();
    EXPECT_EQ(lines.calls, (QStringList{"Add", "Add", "loescheAlleNichtBelegte", "CalcAllNewFormulas",
                                        "BuildVarTabIfNec", "DoLineListChange"}));
    EXPECT_EQ(lines.added.size(), 2u);

    int channelNotices = 0;
    setup->setChannelsChangedObserver([&] { ++channelNotices; });
    setup->LoescheKanalMitKanalRecord(setup->FindeKanalRecord(-1, -1));
    EXPECT_EQ(setup->channelCount(), 1);
    EXPECT_EQ(channelNotices, 1);
    setup->MarkAllChannelsAsUnusable();
    EXPECT_EQ(setup->getpKanalrecord(0)->unusable(), 1);
    setup->DeleteAllUnusableChannels();
    EXPECT_FALSE(setup->getSomeChannelsInit());
}

TEST_F(SetupChannels, FileInformationAndNewDocuments) {
    setup->SetTitle("T");
    setup->setBearbeiter("B");
    setup->setFileComment({"Eine Zeile"});
    EXPECT_EQ(setup->GetTitle(), "");
    EXPECT_EQ(setup->getBearbeiter(), "");
    EXPECT_TRUE(setup->changed());
    int cleared = 0;
    setup->setClearedObserver([&] { ++cleared; });
    setup->AddTonetzWerk(4, 7);
    lines.needToSave = true;
    EXPECT_TRUE(setup->NeedToSave());
    setup->Neu();
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(setup->changed());
    EXPECT_FALSE(setup->getSomeToolsLoaded());
    EXPECT_TRUE(setup->getFileComment().isEmpty());
    EXPECT_EQ(lines.calls.last(), "ClearListe");
}

}  // namespace
}  // namespace logger::setup
