// The service menu against simulated loggers: mass programming of rates and a sensor pair into two
// loggers with the CAN display that shows both followed up once, the undo list through programming
// and restoring, and the ways a run is refused or fails.
#include "devconfig/service_menu.h"
#include "config_ui_support.h"
#include "devconfig/ui/service_menu_form.h"
#include "logger/images/can_display.h"
#include "logger/images/channel.h"
#include "logger/tables/ixon_array.h"
#include "logger/tables/systemtabelle.h"
#include "programming_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace devconfig::uitest {
namespace {

using fixture::kServicePairNumber;
using fixture::kServicePartnerNumber;
using logger::images::TIxon200;

class ServiceMenuTest : public ProgrammingTest {
protected:
    void SetUp() override {
        ProgrammingTest::SetUp();
        // The display of the two-channel logger also shows channel 3 of the eight-channel one.
        auto display = stored(kDisplayOf2);
        auto& d = static_cast<logger::images::TCanDisplay&>(*display);
        d.SetAktKanaele(2);
        d.SetCDCanKennung(2, kLogger8);
        d.SetCDKanal(2, 3);
        mediator->PasseCandisplayan(d, *stored(kLogger8));
        net.tables.SetEEPromData(kDisplayOf2, d);
        // An alarm limit that a sensor change switches off and a restore does not bring back.
        auto eight = stored(kLogger8);
        eight->getKanal(1)->setAlarmMax(30000);
        net.tables.SetEEPromData(kLogger8, *eight);
    }
    void TearDown() override {
        form.reset();
        ProgrammingTest::TearDown();
    }

    ServiceMenu menu() {
        ServiceMenu m(net.tables, t.sensors(), t.units(), restoreList);
        m.SetConnectionHandle(connection);
        m.SetIxonArray(*net.network());
        m.SetService(true);
        return m;
    }
    void openForm() {
        form = std::make_unique<ui::TServiceMenuForm>(ui::ServiceMenuEnvironment{
            net.tables, nullptr, t.sensors(), t.units(), restoreList, [this] { return tools(); }});
        form->SetConnectionHandle(connection);
        form->SetIxonArray(*net.network());
        form->SetService(true);
    }
    void chooseInForm(bool rates, int sensorNumber) {
        if (form->ratesBox()->isChecked() != rates)
            form->ratesBox()->click();
        if (!form->sensorBox()->isChecked())
            form->sensorBox()->click();
        form->sensorChoice()->setCurrentIndex(form->sensorChoice()->findData(sensorNumber));
    }
    void select(std::initializer_list<int> rows) {
        form->deviceList()->clearSelection();
        for (const int row : rows)
            form->deviceList()->item(row)->setSelected(true);
    }
    std::vector<std::uint8_t> sensorsOf(std::int32_t canId) const {
        std::vector<std::uint8_t> numbers;
        const auto image = stored(canId);
        for (int n = 1; n <= image->getChannelCount(); ++n)
            numbers.push_back(image->getKanal(n)->getSensorart_Benutzer());
        return numbers;
    }
    int fixedRecords() const {
        return int(std::count_if(restoreList.records().begin(), restoreList.records().end(),
                                 [](const RestoreRecord& r) { return r.fixed; }));
    }
    std::size_t framesFromProgram() const {
        const auto log = sim->log();
        return std::size_t(
            std::count_if(log.begin(), log.end(), [](const auto& e) { return e.fromProgram; }));
    }

    TRestoreList restoreList;
    std::unique_ptr<ui::TServiceMenuForm> form;
};

TEST_F(ServiceMenuTest, MassProgrammingOfAPairAndItsRestoreThroughTheWindow) {
    startSimulator();
    openForm();
    ASSERT_EQ(form->deviceList()->count(), 2);  // the loggers only
    EXPECT_TRUE(form->deviceList()->item(0)->text().startsWith(QStringLiteral("Kühlhaus")));
    EXPECT_FALSE(form->restoreButton()->isHidden()) << "shown in service mode";
    EXPECT_FALSE(form->restoreButton()->isEnabled());
    EXPECT_FALSE(form->programButton()->isEnabled());
    EXPECT_EQ(form->sampleRateText()->text(), QStringLiteral(" 10 s"));
    EXPECT_EQ(form->storageRateText()->text(), QStringLiteral(" 1 min"));
    select({0, 1});
    chooseInForm(true, kServicePairNumber);
    ASSERT_TRUE(form->programButton()->isEnabled());
    saveScreenshot(form.get(), QStringLiteral("service_menu"));

    form->programButton()->click();

    // Loggers from the last list position to the first; the display of both once, after the other.
    EXPECT_EQ(announcedDevices(), (std::vector<std::int32_t>{kLogger8, kLogger2, kDisplayOf8, kDisplayOf2}));
    EXPECT_TRUE(told.isEmpty()) << told.join('|').toStdString();
    EXPECT_EQ(
        sensorsOf(kLogger8),
        (std::vector<std::uint8_t>{kServicePairNumber, kServicePartnerNumber, kServicePairNumber,
                                   kServicePartnerNumber, kServicePairNumber, kServicePartnerNumber, 0, 0}));
    EXPECT_EQ(sensorsOf(kLogger2), (std::vector<std::uint8_t>{kServicePairNumber, kServicePartnerNumber}));
    for (const std::int32_t id : {kLogger2, kLogger8}) {
        const auto image = stored(id);
        for (int n = 1; n <= image->getChannelCount(); ++n) {
            EXPECT_EQ(image->getKanal(n)->getAbtastRate(), 10000);
            EXPECT_EQ(image->getKanal(n)->getSpeicherRate(), 60000u);
        }
        EXPECT_EQ(deviceBytes(id), bytesOf(*image));
    }
    EXPECT_EQ(stored(kLogger8)->getKanal(1)->getAlarmMax(), 65533);
    const auto display = stored(kDisplayOf2);
    EXPECT_TRUE(mediator->IsEqual(*display, stored(kLogger2).get()));
    EXPECT_TRUE(mediator->IsEqual(*display, stored(kLogger8).get()));
    // Every changed channel recorded and fixed: 2 + 8 records.
    EXPECT_EQ(restoreList.GetCount(net.handle), 10);
    EXPECT_EQ(fixedRecords(), 10);
    EXPECT_FALSE(form->programButton()->isEnabled()) << "everything matches now";
    EXPECT_TRUE(form->restoreButton()->isEnabled());

    // Only the two-channel logger is still selected: both are restored.
    select({0});
    const std::size_t before = announcedDevices().size();
    form->restoreButton()->click();
    EXPECT_EQ(announcedDevices().size(), before + 4);
    EXPECT_EQ(sensorsOf(kLogger8), std::vector<std::uint8_t>(8, 0));
    EXPECT_EQ(sensorsOf(kLogger2), std::vector<std::uint8_t>(2, 0));
    EXPECT_EQ(stored(kLogger8)->getKanal(4)->getAbtastRate(), 1000);
    EXPECT_EQ(stored(kLogger2)->getKanal(2)->getAbtastRate(), 1000);
    EXPECT_EQ(stored(kLogger2)->getKanal(1)->getAbtastRate(), 10000);
    EXPECT_EQ(stored(kLogger8)->getKanal(1)->getAlarmMax(), 65533) << "limits are not restored";
    EXPECT_EQ(deviceBytes(kLogger8), bytesOf(*stored(kLogger8)));
    EXPECT_EQ(restoreList.GetCount(net.handle), 0);
    EXPECT_FALSE(form->restoreButton()->isEnabled());
    EXPECT_TRUE(form->programButton()->isEnabled());
}

TEST_F(ServiceMenuTest, AMatchingDeviceIsSkippedAndNotCounted) {
    auto two = stored(kLogger2);
    two->getKanal(1)->setSensorart_Benutzer(kServicePairNumber);
    two->getKanal(2)->setSensorart_Benutzer(kServicePartnerNumber);
    net.tables.SetEEPromData(kLogger2, *two);
    startSimulator();
    openForm();
    select({0});
    chooseInForm(false, kServicePairNumber);
    EXPECT_FALSE(form->programButton()->isEnabled());
    select({0, 1});
    EXPECT_TRUE(form->programButton()->isEnabled());

    ServiceMenu m = menu();
    m.choice().sensor = service::chooseSensor(t.sensors(), kServicePairNumber);
    EXPECT_EQ(m.programSelected({0, 1}, tools()), 1);
    const auto ids = announced();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), kLogger2), 0);
    EXPECT_EQ(ids.front(), kLogger8);
    EXPECT_EQ(restoreList.GetCount(net.handle), 6);  // channels 1 to 6 of the eight-channel logger
}

TEST_F(ServiceMenuTest, RefusalsAndFailuresKeepWhatTheDevicesHold) {
    startSimulator();
    ServiceMenu m = menu();
    m.choice().rates = true;
    m.choice().sensor = service::chooseSensor(t.sensors(), kServicePairNumber);
    const QByteArray eightBefore = bytesOf(*stored(kLogger8));

    // No to the display question: nothing is sent, not even to the loggers, and nothing recorded.
    answers = {false};
    EXPECT_EQ(m.programSelected({0, 1}, tools()), 0);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(framesFromProgram(), 0u);
    EXPECT_EQ(restoreList.GetCount(net.handle), 0);

    // The eight-channel logger refuses: it keeps its values and its records go; the other is
    // programmed and its records are fixed.
    sim->setFaults(R"({"faults": [{"command": "%E", "canId": 291, "action": "refuse"}]})");
    EXPECT_EQ(m.programSelected({0, 1}, tools()), 1);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(bytesOf(*stored(kLogger8)), eightBefore);
    EXPECT_EQ(sensorsOf(kLogger2), (std::vector<std::uint8_t>{kServicePairNumber, kServicePartnerNumber}));
    EXPECT_EQ(restoreList.GetCount(net.handle), 2);
    EXPECT_EQ(fixedRecords(), 2);
    for (const RestoreRecord& r : restoreList.records())
        EXPECT_EQ(r.canId, kLogger2);

    // A second mass programming while records exist: No programs nothing and keeps them.
    sim->setFaults(R"({"faults": []})");
    m.choice().sampleRate = 30000;
    const std::size_t sent = announced().size();
    answers = {false};
    EXPECT_EQ(m.programSelected({0, 1}, tools()), 0);
    EXPECT_TRUE(asked.last().contains(QStringLiteral("Wiederherstellung"))) << asked.last().toStdString();
    EXPECT_EQ(announced().size(), sent);
    EXPECT_EQ(restoreList.GetCount(net.handle), 2);

    // A restore the device refuses keeps the records, fixed, for another attempt.
    sim->setFaults(R"({"faults": [{"command": "%E", "canId": 1, "action": "refuse"}]})");
    EXPECT_EQ(m.restoreAll(tools()), 0);
    EXPECT_EQ(sensorsOf(kLogger2), (std::vector<std::uint8_t>{kServicePairNumber, kServicePartnerNumber}));
    EXPECT_EQ(restoreList.GetCount(net.handle), 2);
    EXPECT_EQ(fixedRecords(), 2);
    sim->setFaults(R"({"faults": []})");
    EXPECT_EQ(m.restoreAll(tools()), 1);
    EXPECT_EQ(sensorsOf(kLogger2), std::vector<std::uint8_t>(2, 0));
    EXPECT_EQ(restoreList.GetCount(net.handle), 0);
}

// A failed write is judged by the device's image: one that took the new image counts as programmed
// and its records are fixed; one in an unknown state is named in its box and its records go.
TEST_F(ServiceMenuTest, AFailedWriteCountsByWhatTheDeviceHolds) {
    startSimulator();
    ServiceMenu m = menu();
    m.choice().rates = true;
    const struct {
        const char* name;
        const char* faults;  // the two-channel image travels in 6 blocks of 16 "%R" each
        std::int32_t sampleRate;
        int programmed;
        int records;
        const char* box;  // a word of the box, none when programmed
    } cases[] = {
        {"last verdict lost",
         R"({"faults": [{"command": "%R", "from": 96, "count": 1, "action": "cut", "keep": 5}]})", 30000, 1,
         2, nullptr},
        {"refused", R"({"faults": [{"command": "%E", "canId": 1, "action": "refuse"}]})", 60000, 0, 0,
         "nicht angenommen"},
        {"refused, image unknown", R"({"faults": [{"command": "%E", "canId": 1, "action": "refuse"},
                                                  {"command": "?C", "action": "silent"}]})",
         60000, 0, 0, "ID 1 ist unvollständig"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim->setFaults(c.faults);
        told.clear();
        const auto before = stored(kLogger2);
        m.choice().sampleRate = c.sampleRate;
        EXPECT_EQ(m.programSelected({0}, tools()), c.programmed);
        EXPECT_EQ(restoreList.GetCount(net.handle), c.records);
        EXPECT_EQ(fixedRecords(), c.records);
        if (c.programmed) {
            EXPECT_TRUE(told.isEmpty()) << told.join('|').toStdString();
            EXPECT_EQ(stored(kLogger2)->getKanal(2)->getAbtastRate(), c.sampleRate);
        } else {
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].contains(QString::fromUtf8(c.box))) << told[0].toStdString();
            EXPECT_EQ(bytesOf(*stored(kLogger2)), bytesOf(*before));
        }
    }
}

}  // namespace
}  // namespace devconfig::uitest
