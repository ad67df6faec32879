// The user sensor dialog over a sensor list and a unit table in a scratch folder: choosing kinds and
// ranges, the range fields, storing and discarding with the question, the empty name, a list that
// refuses to store, and the file that a new sensor writes.

#include "config_ui_support.h"
#include "devconfig/ui/user_sensors_dialog.h"
#include "logger/images/sensor_list.h"
#include "logger/setup/unit_table.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace devconfig::uitest {
namespace {

using devconfig::RecordMove;

using logger::images::SensorRecord;
using ui::TfrmAddSens;

// SetUp prepares only the folder and the units. A test calls openList before it touches the
// dialog, since the sensor list and the dialog do not exist until then.
class UserSensors : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        units = std::make_unique<logger::setup::TEinheitDat>(dir.filePath("VRGEINH.DAT"));
        int index = 1;
        // The first five are the units that the sensor kinds prescribe, so the unit list can show
        // the one that a chosen kind asks for. Each record is saved at the position equal to its
        // index, from 1.
        for (const char* name : {"mA", "mV", "Ohm", "Hertz", "Pulse", "°C"}) {
            logger::setup::EinheitRecord r;
            r.setIndex(index);
            r.setName(QString::fromUtf8(name));
            ASSERT_TRUE(units->SaveToFilePos(r, index++));
        }
    }
    // Without bytes no file is created and the list starts from a missing one. Given bytes are on
    // disk before the list is built, as the QFile closes at the end of the inner block.
    void openList(const QByteArray& fileBytes = {}) {
        if (!fileBytes.isEmpty()) {
            QFile f(sensorFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(fileBytes);
        }
        sensors = std::make_unique<logger::images::tIxonSensoren>(sensorFile());
        dialog = std::make_unique<TfrmAddSens>(*sensors, *units);
    }
    QString sensorFile() const { return dir.filePath("DefSens.Dat"); }
    void chooseKind(const char* name) {
        const int index = dialog->kindList()->findText(QString::fromUtf8(name));
        // A failed assertion leaves only this helper, not the test that called it; it keeps an
        // index of -1 from reaching the handler.
        ASSERT_GE(index, 0) << name;
        dialog->kindList()->setCurrentIndex(index);
        // Setting the index from code does not emit QComboBox's activated signal. The direct call
        // makes the choice take effect whichever signal the dialog listens to.
        dialog->cbSensChange(index);
    }
    void typeName(const char* name) {
        dialog->nameEdit()->clear();
        // Typed key by key, because QLineEdit reports textEdited for keys but not for setText.
        QTest::keyClicks(dialog->nameEdit(), QString::fromUtf8(name));
    }

    // Members are destroyed in reverse order: the dialog goes before the list and the table it was
    // built on, and the folder goes last.
    QTemporaryDir dir;
    std::unique_ptr<logger::setup::TEinheitDat> units;
    std::unique_ptr<logger::images::tIxonSensoren> sensors;
    std::unique_ptr<TfrmAddSens> dialog;
};

TEST_F(UserSensors, APt100OnAnEmptyListIsStoredAsSensor151) {
    openList();
    // An empty list still stands at position 1, with 0 records.
    EXPECT_EQ(dialog->headerText(), "1 / 0");
    EXPECT_TRUE(dialog->nameEdit()->text().isEmpty());
    chooseKind("PT 100");
    typeName("Kessel");
    // Choosing the kind already set the range and its limits: code 32 with -200 to 450.
    EXPECT_EQ(dialog->working().range(), 32);
    EXPECT_EQ(dialog->inputMinEdit()->text(), "-200.00");
    EXPECT_EQ(dialog->displayMaxEdit()->text(), "450.00");
    EXPECT_EQ(dialog->unitList()->currentText(), "Ohm");
    EXPECT_EQ(dialog->polarityList()->currentText(), "unipolar");
    // A PT 100 fixes the polarity but leaves the connection to the user, so only one of the two
    // lists is locked.
    EXPECT_FALSE(dialog->polarityList()->isEnabled());
    EXPECT_TRUE(dialog->connectionList()->isEnabled());
    dialog->show();
    saveScreenshot(dialog.get(), "devconfig_user_sensors");
    {
        // The answerer must exist before the click, since the question opens inside the call and
        // would otherwise wait for a user.
        BoxAnswerer yes("YES");
        EXPECT_TRUE(dialog->MultiDiaSpeedButton6Click());
        EXPECT_EQ(yes.count(), 1);
    }
    EXPECT_EQ(dialog->headerText(), "1 / 1");
    EXPECT_FALSE(dialog->changed());
    QFile f(sensorFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file is one record of 66 bytes and nothing else. The size is asserted before the bytes
    // are copied into the record below.
    ASSERT_EQ(bytes.size(), 66);
    SensorRecord stored;
    std::copy(bytes.begin(), bytes.end(), stored.bytes.begin());
    // Position and number differ: the sensor at position 1 carries the number 151.
    EXPECT_EQ(stored.number(), 151);
    EXPECT_EQ(stored.name(), "Kessel");
    EXPECT_EQ(stored.sensorKind(), 5);
    EXPECT_EQ(stored.polarity(), 1);
    // The unit takes six bytes filled up with zeros. The length is given because QByteArray would
    // otherwise end at the first zero.
    EXPECT_EQ(stored.unit(), QByteArray("Ohm\0\0\0", 6));
    EXPECT_EQ(stored.physicalMin(), -200.0f);
    // Shown again from the list.
    EXPECT_EQ(dialog->nameEdit()->text(), "Kessel");
    EXPECT_EQ(dialog->kindList()->currentText(), "PT 100");
}

TEST_F(UserSensors, KindsRangesAndNumbers) {
    openList();
    chooseKind("Frequenz (I)");
    // This kind has no ranges to choose from, hence the disabled list below, yet the record still
    // gets a range code, 0.
    EXPECT_EQ(dialog->working().range(), 0);
    EXPECT_EQ(dialog->inputMinEdit()->text(), "10.00");
    EXPECT_EQ(dialog->inputMaxEdit()->text(), "10000.00");
    EXPECT_EQ(dialog->unitList()->currentText(), "Hertz");
    EXPECT_FALSE(dialog->rangeList()->isEnabled());
    EXPECT_FALSE(dialog->connectionList()->isEnabled());

    chooseKind("Strom");
    const int range = dialog->rangeList()->findText("4-20mA");
    ASSERT_GE(range, 0);
    dialog->rangeList()->setCurrentIndex(range);
    // The handler takes the row in the list, while the record stores the code of the range, which
    // is 1 for "4-20mA".
    dialog->cbWerteBChange(range);
    EXPECT_EQ(dialog->working().range(), 1);
    EXPECT_EQ(dialog->displayMinEdit()->text(), "4.00");
    EXPECT_EQ(dialog->displayMaxEdit()->text(), "20.00");

    // A decimal comma is accepted: "1,5" becomes 1.5 and is shown again as "1.50".
    typeInto(dialog->inputMaxEdit(), "1,5");
    EXPECT_EQ(dialog->working().electricalMax(), 1.5f);
    EXPECT_EQ(dialog->inputMaxEdit()->text(), "1.50");
    // An exponent is refused. The value stays at 1.5 and the field goes back to it, so text and
    // record do not drift apart.
    typeInto(dialog->inputMaxEdit(), "1e3");
    EXPECT_EQ(dialog->working().electricalMax(), 1.5f);
    EXPECT_EQ(dialog->inputMaxEdit()->text(), "1.50");
}

TEST_F(UserSensors, NoDiscardsAndMovesTheCancelKeySavesAndAnEmptyNameStoresNothing) {
    openList();
    chooseKind("Spannung");
    typeName("Eins");
    {
        // Leaving an edited record asks first. YES stores "Eins" as record 1, and the new, unsaved
        // record then stands at 2 of 1.
        BoxAnswerer yes("YES");
        dialog->move(RecordMove::New);
    }
    EXPECT_EQ(dialog->headerText(), "2 / 1");
    // An empty name: the error, nothing stored, the edits and the flag stay.
    chooseKind("Strom");
    {
        // The only box to answer here is the error with its OK button; a YES would find no
        // question.
        BoxAnswerer ok("OK");
        EXPECT_FALSE(dialog->MultiDiaSpeedButton6Click());
        EXPECT_EQ(ok.count(), 1);
    }
    EXPECT_TRUE(dialog->changed());
    EXPECT_EQ(sensors->getMaxUserSensoren(), 1);

    // No while moving: the edits go and the move happens.
    typeName("Zwei");
    {
        BoxAnswerer no("NO");
        dialog->move(RecordMove::First);
        EXPECT_EQ(no.count(), 1);
    }
    EXPECT_EQ(dialog->headerText(), "1 / 1");
    EXPECT_EQ(sensors->getMaxUserSensoren(), 1);
    EXPECT_EQ(dialog->nameEdit()->text(), "Eins");
    typeName("Umbenannt");
    {
        BoxAnswerer no("NO");
        dialog->move(RecordMove::New);
        EXPECT_EQ(no.count(), 1);
    }
    EXPECT_EQ(dialog->headerText(), "2 / 1");
    // Read from the list instead of the field, which shows that "Umbenannt" never reached the
    // stored record.
    SensorRecord first;
    sensors->getUserSensor(1, first);
    EXPECT_EQ(first.name(), "Eins");

    // The cancel key saves like "&Schliessen".
    dialog->move(RecordMove::First);
    typeName("Neu");
    {
        BoxAnswerer yes("YES");
        // reject() normally ends a dialog as Rejected. Here it asks, stores on YES and ends as
        // Accepted.
        dialog->reject();
    }
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    sensors->getUserSensor(1, first);
    EXPECT_EQ(first.name(), "Neu");
}

TEST_F(UserSensors, AListThatRefusesToStoreKeepsTheEdits) {
    // 76 bytes are one record of 66 and a rest of 10.
    openList(QByteArray(66 + 10, '\0'));  // not whole records: the list refuses every change
    dialog->move(RecordMove::New);
    chooseKind("PT 1000");
    typeName("Voll");
    {
        // Two boxes come up in one call, the question and then the error of the list, so both
        // answerers have to be in place before it.
        BoxAnswerer yes("YES");
        BoxAnswerer ok("OK");
        EXPECT_FALSE(dialog->MultiDiaSpeedButton6Click());
        // The box must carry the list's own reason, not just a general message.
        EXPECT_TRUE(ok.texts().join('\n').contains(sensors->lastError()))
            << ok.texts().join('\n').toStdString();
    }
    EXPECT_FALSE(sensors->lastError().isEmpty());
    EXPECT_TRUE(dialog->changed());
    EXPECT_EQ(dialog->nameEdit()->text(), "Voll");
    // The refused record is still in the dialog as edited, with range code 33 of the PT 1000, so
    // storing can be tried again.
    EXPECT_EQ(dialog->working().range(), 33);
}

}  // namespace
}  // namespace devconfig::uitest
