// The registry of logger networks: tables in name order, devices through the master, and the questions
// asked over the known devices.

#include "logger/tables/systemtabelle.h"
#include "foundation/util/handles.h"
#include "logger/images/image_factory.h"
#include "logger/support/recording_line_list.h"

#include <gtest/gtest.h>

namespace logger::tables {
namespace {

// Builds an image whose channels 1 and 2 store at the given rates. A rate of 0 also switches the
// channel's logging mode off, while the storage mode stays 1, so a case can turn off one channel
// or both. The type code is written into the image as well as used to choose its class.
std::unique_ptr<images::TIxon200> loggerImage(std::uint8_t typeCode, std::uint32_t rate1,
                                              std::uint32_t rate2) {
    auto image = images::createImageForTypeCode(typeCode);
    image->SetIxonTyp(typeCode);
    const std::uint32_t rates[] = {rate1, rate2};
    for (int n = 1; n <= 2; ++n) {
        image->getKanal(n)->setLoggingModus(rates[n - 1] ? 1 : 0);
        image->getKanal(n)->setSpeicherModus(1);
        image->getKanal(n)->setSpeicherRate(rates[n - 1]);
    }
    return image;
}

// Follows one table by its handle while its index changes. The index is only a place in the name
// order and goes stale with an add, a rename or a delete; the handle stays with the table.
TEST(SystemTables, TablesAreListedByNameCharactersFirst) {
    TSystemtabelle tables;
    int updates = 0;
    // The callback counts notifications. Four adds give 4 and the one accepted rename gives 5, so
    // the two refused renames further down must stay silent.
    tables.SetUpdateEvent(1, [&](tIxonBasis&) { ++updates; });
    tables.Add("B");
    tables.Add("AB");
    tables.Add("A");
    tables.Add("B");  // names may repeat
    EXPECT_EQ(tables.FillStringList(false), (QStringList{"A", "AB", "B", "B"}));
    EXPECT_EQ(tables.FillStringList(true).first(), "Alle Geräte");
    EXPECT_TRUE(tables.GetNTS());
    EXPECT_EQ(updates, 4);

    // A renamed table moves to its place in the order.
    const std::int32_t handle = tables.GetHandle(0);
    // Index 0 is "A". Renamed to "C" it sorts behind both "B" tables and lands at index 3, with
    // its handle unchanged.
    tables.rename(0, "C");
    EXPECT_EQ(tables.FillStringList(false), (QStringList{"AB", "B", "B", "C"}));
    EXPECT_EQ(tables.getIndexFromHandle(handle), 3);
    tables.rename(3, "");  // an empty name is refused
    // Index 9 lies past the four tables, so the call changes nothing and raises no update.
    tables.rename(9, "X");
    EXPECT_EQ(tables.getHandleName(handle), "C");
    EXPECT_EQ(updates, 5);

    // The order is AB, B, B, C; removing index 1 takes the first "B" and moves "C" from index 3 to
    // 2. Index 3 is then out of range, and GetHandle answers -1 for it, a value that
    // getIndexFromHandle in turn maps to -1.
    tables.Delete(1);
    EXPECT_EQ(tables.GetCount(), 3);
    EXPECT_EQ(tables.GetHandle(3), -1);
    EXPECT_EQ(tables.getIndexFromHandle(-1), -1);
    EXPECT_EQ(tables.getIxonArray(12345678), nullptr);
    EXPECT_EQ(tables.getHandleWithArray(tables.getIIxonArray(2).get()), handle);
}

// Devices are added to a table by handle, while image and name are set once on the registry and
// must show up in both tables that hold the device.
TEST(SystemTables, DevicesGoThroughTheMasterToEveryTableThatHoldsThem) {
    TSystemtabelle tables;
    tables.Add("Halle");
    tables.Add("Keller");
    const std::int32_t halle = tables.GetHandle(0);
    const std::int32_t keller = tables.GetHandle(1);
    EXPECT_EQ(tables.addCanID(halle, 5, 1), 0);
    EXPECT_EQ(tables.addCanID(halle, 5, 1), -1);  // that table holds it already
    EXPECT_EQ(tables.addCanID(keller, 5, 1), 0);  // the master knows it: another table may take it
    EXPECT_EQ(tables.addCanID(-7, 6, 1), -1);     // no such table
    // The refused add for an unknown table must leave no trace in the master either, or device 6
    // would be known without having been assigned.
    EXPECT_FALSE(tables.GetCanIDExists(6));
    EXPECT_TRUE(tables.GetCanIDExists(5));

    auto image = loggerImage(1, 1000, 1000);
    // Both tables hold device 5 by now, so this one call has to supply the master and two tables,
    // each with its own image object.
    tables.SetEEPromData(5, *image);
    tables.SetIxonName(5, "Ofen");
    for (std::int32_t h : {halle, keller}) {
        const auto copy = tables.getIxonArray(h)->getEEPromData(5);
        ASSERT_TRUE(copy);
        EXPECT_NE(copy, tables.getEEPromData(5));  // each table holds its own copy
        EXPECT_EQ(tables.getIxonArray(h)->GetIxonBeschreibung(5), "Ofen");
    }
    EXPECT_EQ(tables.GetIxonName(5, false), "Ofen");
    // The given table is left out of the question: Halle is passed in, and the answer is true
    // because Keller holds device 5 too.
    EXPECT_TRUE(tables.IsThisAlsoAssignedToOtherArrays(5, halle));
    EXPECT_FALSE(tables.IsNotAssigned(5, tables.getIxonArray(halle).get()));
    // Both tables hold the device; the search returns the first in name order, and Halle sorts
    // before Keller.
    EXPECT_EQ(tables.FindeIxonArrayForCanID(5), tables.getIxonArray(halle));

    // Added to the master alone, device 9 is known but held by no table, which is the state
    // isOneNotAssigned reports and AssignAll clears.
    tables.master()->addCanID(9, 1);
    EXPECT_TRUE(tables.isOneNotAssigned());
    tables.AssignAll(*tables.getIxonArray(keller));  // takes 9, which no other table holds
    EXPECT_GE(tables.getIxonArray(keller)->FindCanID(9), 0);
    EXPECT_FALSE(tables.isOneNotAssigned());

    // Deleting through the registry removes the device from the master and from the tables. Halle
    // held only device 5 and ends up empty.
    tables.deleteWithCanID(5);
    EXPECT_FALSE(tables.GetCanIDExists(5));
    EXPECT_EQ(tables.FindeIxonArrayForCanID(5), nullptr);
    EXPECT_EQ(tables.getIxonArray(halle)->GetCount(), 0);
}

// The identity is built from the master's devices alone, so no table is needed here. The rows pin
// exact 32-bit values, negative identifiers included. An empty master and a single device -1 both
// give 0xFFFFFFFF, so that value does not tell the two apart.
TEST(SystemTables, DeviceIdentityShiftsUnsigned) {
    struct Case {
        std::vector<std::int32_t> ids;
        std::uint32_t identity;
    };
    const Case cases[] = {{{}, 0xFFFFFFFF},  {{8}, 0xFFFFFFF8},  {{1, 8}, 0xFFFFFFF8},
                          {{2}, 0x7FFFFFFE}, {{-1}, 0xFFFFFFFF}, {{-3}, 0xFFFFFFEB}};
    for (const Case& c : cases) {
        // A fresh registry for each row keeps the identifiers of one row out of the next.
        TSystemtabelle tables;
        for (std::int32_t id : c.ids)
            tables.master()->addCanID(id, 1);
        EXPECT_EQ(tables.BuildDeviceKennung(), c.identity) << ::testing::PrintToString(c.ids);
    }
}

TEST(SystemTables, StorageRateIsTheCommonDivisorOfTheWholeSeconds) {
    struct Case {
        std::uint32_t first, second;
        std::int32_t rate;
    };
    // Rates are in milliseconds, the divisor is taken in seconds: 10 and 15 give 5, so 5000; 7 and
    // 11 give 1, so 1000. With 500 and 1500 only one whole second remains, so 1000. A channel that
    // is off does not take part (6000 and 0 give 6000), and with both off the answer is 10000.
    for (const Case c : {Case{10000, 15000, 5000}, Case{500, 1500, 1000}, Case{0, 0, 10000},
                         Case{6000, 0, 6000}, Case{4000, 6000, 2000}, Case{7000, 11000, 1000}}) {
        TSystemtabelle tables;
        tables.Add("T");
        tables.addCanID(tables.GetHandle(0), 5, 1);
        tables.SetEEPromData(5, *loggerImage(1, c.first, c.second));
        // A device that no table holds does not count.
        tables.master()->addCanID(6, 1);
        // If this device counted, its 3 seconds would turn the first row's 5000 into 1000 and the
        // row with both channels off into 3000.
        tables.SetEEPromData(6, *loggerImage(1, 3000, 3000));
        EXPECT_EQ(tables.getSmallestSaveRate(), c.rate) << c.first << " " << c.second;
        // Device 6 is logging, yet the row 0, 0 must answer false: this question, too, looks only
        // at devices that a table holds.
        EXPECT_EQ(tables.SomethingtoMeasure(), c.first != 0 || c.second != 0);
    }
}

// The device is in the master only; both the particle question and the pump status work without a
// table. The recorder is not handed to the registry but picks up its calls all the same, so it has
// to be alive while they are made.
TEST(SystemTables, PumpsAndParticleCounters) {
    logger::testing::RecordingLineList lines;
    TSystemtabelle tables;
    tables.master()->addCanID(10, 10);
    auto eight = images::createImageForTypeCode(10);
    EXPECT_FALSE(tables.HasPartikel());
    // The image decides, not the type code: the device was already known as type 10 when
    // HasPartikel answered false.
    eight->getKanal(1)->setSensorArt(35);
    tables.SetEEPromData(10, *eight);
    EXPECT_TRUE(tables.HasPartikel());

    tables.SetPumpenStatus(10, true, false);
    EXPECT_FALSE(tables.getEEPromData(10)->GetPumpeIstAn());
    tables.SetPumpenStatus(10, false, true);
    EXPECT_TRUE(tables.getEEPromData(10)->GetPumpeIstAn());
    tables.SetPumpenStatus(99, true, true);  // unknown: nothing
    // Exactly one of the three calls reaches the line list, the first one, with true as its second
    // argument. The second call changes only the image, and the unknown device 99 produces no
    // entry.
    EXPECT_EQ(lines.calls, (QStringList{"Pump 10 off"}));
}

TEST(SystemTables, TheChangeFlagCoversTheMasterAndEveryTable) {
    TSystemtabelle tables;
    tables.Add("T");
    // Adding the table set the flag. Registry and table are both reset here, so that the true
    // answer below can only come from the phone entry.
    tables.SetNTS(false);
    tables.getIIxonArray(0)->SetNTS(false);
    EXPECT_FALSE(tables.GetNTS());
    tables.getIIxonArray(0)->SetPhoneEntry("0815");
    EXPECT_TRUE(tables.GetNTS());
    // Emptying the registry counts as a fresh start and not as a change: the flag is clear
    // afterwards although the table is gone.
    tables.Neu();
    EXPECT_FALSE(tables.GetNTS());
    EXPECT_EQ(tables.GetCount(), 0);
    EXPECT_FALSE(tables.SomeKonfigurationLoaded());
}

}  // namespace
}  // namespace logger::tables
