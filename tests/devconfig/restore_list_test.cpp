// The undo list of mass programming: what each outcome does to a device's records, which changes
// are announced, and what a restore hands out.
#include "devconfig/restore_list.h"

#include <gtest/gtest.h>

#include <tuple>

namespace devconfig {
namespace {

constexpr std::int32_t kTable = 3;
constexpr std::int32_t kOtherTable = 4;
constexpr std::int32_t kDevice = 291;

struct Handed {
    std::int32_t canId;
    int channel;
    int kind;
    std::int32_t value;
    bool operator==(const Handed&) const = default;
};

class RestoreListTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.Setchanged([this] { ++changes; });
    }
    std::vector<Handed> restore(std::int32_t canId) {
        std::vector<Handed> handed;
        list.GetDataForCanIDAndDelete(kTable, canId, [&](std::int32_t id, int ch, int kind, std::int32_t v) {
            handed.push_back({id, ch, kind, v});
        });
        return handed;
    }
    // A mass programming of channels 1 and 2 of the device: rates on both, the sensor on channel 2.
    void record(std::int32_t canId) {
        list.setAbtastRate(kTable, canId, 1000, 1);
        list.setSpeicherRate(kTable, canId, 60000, 1);
        list.setAbtastRate(kTable, canId, 2000, 2);
        list.SetSensOrder(kTable, canId, 7, 2);
    }
    TRestoreList list;
    int changes = 0;
};

TEST_F(RestoreListTest, RecordsAreMadePerChannelAndEveryValueChangeIsAnnounced) {
    record(kDevice);
    list.setAbtastRate(kOtherTable, kDevice, 5, 1);
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(list.GetCount(kTable), 2);  // one record per channel
    EXPECT_EQ(list.GetCount(kOtherTable), 1);
    const RestoreRecord& first = list.records().front();
    EXPECT_EQ(first.sensor, kRestoreMissing);
    EXPECT_EQ(first.sensor, -2145830400);
    EXPECT_FALSE(first.fixed);
    list.Fixiere(kTable, kDevice);
    EXPECT_EQ(changes, 5) << "fixing is not announced";
    list.Clear(kTable);
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(list.GetCount(kTable), 0);
    EXPECT_EQ(list.GetCount(kOtherTable), 1);
}

TEST_F(RestoreListTest, ARestoreHandsOutTheRecordedValuesLastRecordFirstAndDeletesNothing) {
    record(kDevice);
    record(20);
    list.Fixiere(kTable, kDevice);
    changes = 0;
    EXPECT_EQ(restore(kDevice), (std::vector<Handed>{{kDevice, 2, kRestoreSampleRate, 2000},
                                                     {kDevice, 2, kRestoreSensor, 7},
                                                     {kDevice, 1, kRestoreSampleRate, 1000},
                                                     {kDevice, 1, kRestoreStorageRate, 60000}}));
    EXPECT_EQ(changes, 2);  // one per record
    EXPECT_EQ(list.GetCount(kTable), 4);
    for (const RestoreRecord& r : list.records())
        EXPECT_FALSE(r.fixed) << "the restore under way unfixes the device's records";
    list.GetDataForCanIDAndDelete(kTable, kDevice, {});
    EXPECT_EQ(changes, 2) << "nothing happens without a callback";
}

// What each outcome leaves of a device's records: those of the run (unfixed) and one fixed from an
// earlier run.
TEST_F(RestoreListTest, OutcomeHooksKeepOrDropTheRecordsOfTheRun) {
    using Hook = void (TRestoreList::*)(std::int32_t, std::int32_t);
    const struct {
        const char* name;
        Hook hook;
        int left;  // records of the device afterwards, all fixed
        bool announced;
    } cases[] = {
        {"programmed", &TRestoreList::KeinFehlerOnProgramm, 3, false},
        {"programming failed", &TRestoreList::FehlerOnProgramm, 1, true},
        {"restored", &TRestoreList::KeinFehlerOnRestore, 1, true},
        {"restore failed", &TRestoreList::FehlerOnRestore, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRestoreList l;
        l.setAbtastRate(kTable, kDevice, 1000, 5);
        l.Fixiere(kTable, kDevice);  // from an earlier run
        l.setAbtastRate(kTable, kDevice, 1000, 1);
        l.SetSensOrder(kTable, kDevice, 3, 2);
        l.setAbtastRate(kTable, 20, 1000, 1);  // another device, unfixed, untouched
        int announced = 0;
        l.Setchanged([&] { ++announced; });
        (l.*c.hook)(kTable, kDevice);
        EXPECT_EQ(l.GetCount(kTable) - 1, c.left);
        for (const RestoreRecord& r : l.records())
            EXPECT_EQ(r.fixed, r.canId == kDevice);
        EXPECT_EQ(announced > 0, c.announced);
    }
}

TEST(RestoreListProgram, OneListForTheProgramUntilItIsDestroyed) {
    RestoreList().setAbtastRate(kTable, kDevice, 1, 1);
    EXPECT_EQ(&RestoreList(), &RestoreList());
    EXPECT_EQ(RestoreList().GetCount(kTable), 1);
    destroyAllRestoreList();
    EXPECT_EQ(RestoreList().GetCount(kTable), 0);
    destroyAllRestoreList();
}

}  // namespace
}  // namespace devconfig
