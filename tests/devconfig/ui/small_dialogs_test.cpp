// The small dialogs around the device configuration, offscreen: the connection settings with a real
// pty as port, the read-out time-out, the read-out's time entry, the device choice and the device
// information. Each window leaves a screenshot.

#include "../devconfig_fixture_support.h"
#include "config_ui_support.h"
#include "devconfig/ui/device_dialogs.h"
#include "devconfig/ui/read_time_dialog.h"
#include "devconfig/ui/serial_settings_dialog.h"
#include "foundation/dialogs/null_picker.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/time_scale.h"
#include "logger/protocol/readout_stream.h"
#include "logger/tables/ixon_array.h"
#include "support/pty_rig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace devconfig::uitest {
namespace {

namespace fs = foundation::settings;
using ui::TfrmIxonAuswahl;
using ui::TfrmIxonMoreinfo;
using ui::TfrmSeriell;
using ui::TfrmTimeout;
using ui::TfrmZeiteingabe;

QString comKey(const char* key) {
    return fs::ReadIniString("COMSETTINGS", key, "<none>");
}

class SmallDialogs : public ProgramDirTest {
protected:
    // Qt widgets can only be constructed once an application object exists, so this runs before
    // the first test of the suite.
    static void SetUpTestSuite() { ensureApplication(); }
};

TEST_F(SmallDialogs, TheConnectionSettingsListExistingPortsAndWriteTheCaptions) {
    rig::ScratchDir scratch;
    rig::PtyPair pair(scratch);
    // The pseudo-terminal has to exist before the dialog is built, because a port is only listed
    // when its device path is there.
    ASSERT_TRUE(rig::waitForPath(pair.a()));
    fs::WriteIniString("COMSETTINGS", "Com3Device", QString::fromStdString(pair.a()));
    // Nothing creates this path, so Com4 is configured just like Com3 and must still be left out
    // of the list.
    fs::WriteIniString("COMSETTINGS", "Com4Device", QString::fromStdString(scratch.path() + "/gone"));
    fs::WriteIniString("COMSETTINGS", "Com", "Com3");
    {
        // The settings are written before this line because the checks read the widgets straight
        // after construction, before the dialog is shown.
        TfrmSeriell dialog;
        EXPECT_GE(dialog.portList()->findText("Com3"), 0);
        EXPECT_LT(dialog.portList()->findText("Com4"), 0);
        EXPECT_EQ(dialog.portList()->currentText(), "Com3");
        EXPECT_EQ(dialog.baudList()->currentText(), "9600");
        // Page 0 holds the serial settings and is usable while TCP is off;
        // UnlistedStoredValuesAreKeptAndTcpNeedsAHost checks the opposite state.
        EXPECT_TRUE(dialog.pages()->widget(0)->isEnabled());
        dialog.show();
        saveScreenshot(&dialog, "devconfig_serial_settings");
        dialog.OKBtnClick();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // Written with the captions of an empty file's defaults, accelerators included.
    EXPECT_EQ(comKey("Com"), "Com3");
    // Code that reads these keys has to expect "&8 Bits" with the ampersand. Storing a cleaned
    // caption would change the format of the settings and fail here.
    EXPECT_EQ(comKey("Databits"), "&8 Bits");
    EXPECT_EQ(comKey("Stopbits"), "&1 Bit");
    EXPECT_EQ(comKey("Parity"), "&None");
    EXPECT_EQ(comKey("Baudrate"), "9600");
}

// "Schnittstelle:" shows a port stored as its device, which the connection opens as it is, whether
// the computer has numbered ports or not; OK keeps it.
TEST_F(SmallDialogs, APortStoredAsItsDeviceIsShownAndKept) {
    for (const bool numberedPorts : {false, true}) {
        SCOPED_TRACE(numberedPorts ? "with Com1" : "without serial ports");
        // Written again in each pass, so the second one does not depend on what OK stored in the
        // first.
        fs::WriteIniString("COMSETTINGS", "Com", "/dev/ttyUSB7");
        // The function passed in answers whether the port with number n exists. It replaces the
        // look at the real computer, so the list is the same on each machine that runs the test.
        TfrmSeriell dialog(nullptr, [numberedPorts](int n) { return numberedPorts && n == 1; });
        // The stored device takes one entry of its own: Com1 and the device make 2, the device
        // alone makes 1.
        EXPECT_EQ(dialog.portList()->count(), numberedPorts ? 2 : 1);
        EXPECT_EQ(dialog.portList()->currentText(), "/dev/ttyUSB7");
        dialog.OKBtnClick();
        EXPECT_EQ(comKey("Com"), "/dev/ttyUSB7");
    }
}

// A port the list does not offer (a stable /dev/serial/by-id/ link, another pseudo-terminal) is typed
// as its path: OK stores it, and the dialog opened again lists it as the port in use.
TEST_F(SmallDialogs, APortTypedAsAPathIsStoredAndShownAgain) {
    fs::WriteIniString("COMSETTINGS", "Com", "Com1");
    const QString typed = "/dev/serial/by-id/usb-FTDI_USB_Serial-if00-port0";
    {
        // This dialog is destroyed before the next one is built, so the second can know the typed
        // path only from the settings.
        TfrmSeriell dialog(nullptr, [](int n) { return n == 1; });
        ASSERT_EQ(dialog.portList()->currentText(), "Com1");
        // QComboBox::lineEdit() is null for a box that is not editable. The assertion ends the
        // test before the next lines would use that pointer.
        ASSERT_NE(dialog.portList()->lineEdit(), nullptr) << "the port field cannot be typed into";
        // With the whole text selected the first key replaces "Com1"; otherwise the path would be
        // added to it.
        dialog.portList()->lineEdit()->selectAll();
        QTest::keyClicks(dialog.portList()->lineEdit(), typed);
        dialog.OKBtnClick();
    }
    EXPECT_EQ(comKey("Com"), typed);
    TfrmSeriell again(nullptr, [](int n) { return n == 1; });
    EXPECT_GE(again.portList()->findText(typed), 0);
    EXPECT_EQ(again.portList()->currentText(), typed);
    // Com1, which the function reports, and the typed path: the port in use is added once.
    EXPECT_EQ(again.portList()->count(), 2);
}

// A port used before (the demo's pseudo-terminal, another adapter) stays in the list once another
// port was chosen, so it is chosen again from the list, not typed; each port stands there once.
TEST_F(SmallDialogs, PortsUsedBeforeStayInTheList) {
    const QString demo = "/tmp/demo/tty";
    const QString adapter = "/dev/ttyUSB3";
    fs::WriteIniString("COMSETTINGS", "Com", demo);
    const auto hasCom1 = [](int n) { return n == 1; };
    // Each call builds a new dialog, so the ports used before must come from what earlier dialogs
    // stored, not from a list kept in memory.
    const auto choose = [&](const QString& port) {
        TfrmSeriell dialog(nullptr, hasCom1);
        const int index = dialog.portList()->findText(port, Qt::MatchExactly);
        // setEditText changes only the text of the box and adds no entry. OK therefore has to
        // store the text, not the entry of the current index.
        if (index < 0)
            dialog.portList()->setEditText(port);  // typed, as the list does not offer it
        else
            dialog.portList()->setCurrentIndex(index);
        dialog.OKBtnClick();
        EXPECT_EQ(comKey("Com"), port);
    };
    // The steps start with the demo in use. Choosing Com1 makes the demo a former port, and
    // choosing the adapter then leaves Com1, demo and adapter to be listed.
    choose("Com1");
    choose(adapter);
    TfrmSeriell dialog(nullptr, hasCom1);
    EXPECT_EQ(dialog.portList()->currentText(), adapter);
    for (const QString& port : {QString("Com1"), demo, adapter})
        EXPECT_GE(dialog.portList()->findText(port, Qt::MatchExactly), 0) << port.toStdString();
    // All three were found above, so a count of 3 also rules out a port listed twice.
    EXPECT_EQ(dialog.portList()->count(), 3);
    dialog.reject();
    choose(demo);  // from the list, and the adapter goes into it
    TfrmSeriell again(nullptr, hasCom1);
    EXPECT_EQ(again.portList()->currentText(), demo);
    EXPECT_GE(again.portList()->findText(adapter, Qt::MatchExactly), 0);
    // Demo and adapter have swapped roles, one in use and one used before, and the list has not
    // grown.
    EXPECT_EQ(again.portList()->count(), 3);
}

TEST_F(SmallDialogs, UnlistedStoredValuesAreKeptAndTcpNeedsAHost) {
    // None of these three values can be selected in the dialog: there is no port at all, and the
    // lists offer neither this rate nor this parity.
    fs::WriteIniString("COMSETTINGS", "Com", "Com7");
    fs::WriteIniString("COMSETTINGS", "Baudrate", "115200");
    fs::WriteIniString("COMSETTINGS", "Parity", "Mark");
    TfrmSeriell dialog(nullptr, [](int) { return false; });  // a computer without serial ports
    // A numbered port that does not exist is not added to the list, unlike a port stored as its
    // device path, which is listed even without serial ports.
    EXPECT_EQ(dialog.portList()->count(), 0);
    // Index -1 means that nothing is selected. OK must then leave the stored rate alone instead of
    // writing an empty text over it.
    EXPECT_EQ(dialog.baudList()->currentIndex(), -1);
    EXPECT_TRUE(dialog.portEdit()->text().isEmpty());
    // A click toggles the box as a user would, which also disables the serial page and brings the
    // TCP page to the front.
    dialog.tcpBox()->click();
    EXPECT_FALSE(dialog.pages()->widget(0)->isEnabled());
    EXPECT_EQ(dialog.pages()->currentIndex(), 1);
    dialog.portEdit()->setText("4001");
    dialog.OKBtnClick();
    EXPECT_EQ(comKey("Com"), "Com7");
    EXPECT_EQ(comKey("Baudrate"), "115200");
    EXPECT_EQ(comKey("Parity"), "Mark");
    // The box is ticked but no host was entered, so TCP is stored as off, while the port number
    // typed beside it is kept.
    EXPECT_EQ(comKey("TCPIP"), "0");
    EXPECT_EQ(comKey("PORT"), "4001");
}

TEST_F(SmallDialogs, TheTimeOutDialogShowsAndSetsTheEngineValue) {
    // The delay belongs to the protocol code and outlives the dialog. It is set here for a known
    // start, and set to 10 again at the end so later tests do not inherit the 5.
    logger::protocol::setSpLeseDelay(10);
    {
        TfrmTimeout dialog;
        EXPECT_EQ(dialog.secondsEdit()->value(), 10);
        dialog.show();
        saveScreenshot(&dialog, "devconfig_timeout");
        dialog.secondsEdit()->setValue(5);
        dialog.Button1Click();
    }
    // The button has to change both places: the setting for the next start and the running value
    // checked on the next line. The fallback 0 would expose a missing key.
    EXPECT_EQ(fs::ReadIniInteger("DOPADELAY", "SPLESENDELAY", 0), 5);
    EXPECT_EQ(logger::protocol::SpLeseDelay(), 5);
    logger::protocol::setSpLeseDelay(10);
}

TEST_F(SmallDialogs, WithoutTheStartTimeTheReadOutGetsTheMissingTimeMarker) {
    const std::int32_t stored = 900000000;
    fs::WriteIniLongInt("LSP", "ReadTime", stored);
    // The stored time wins over the 12345 passed in, as GetReadTime shows below.
    TfrmZeiteingabe dialog(12345);
    EXPECT_TRUE(dialog.useTimeBox()->isChecked());
    EXPECT_TRUE(dialog.eventsBox()->isChecked());
    EXPECT_EQ(dialog.GetReadTime(), stored);
    dialog.show();
    saveScreenshot(&dialog, "devconfig_read_time");
    dialog.useTimeBox()->click();
    EXPECT_FALSE(dialog.picker()->isEnabled());
    // Unticking the box changes only the answer of GetReadTime; the picker keeps its time.
    EXPECT_EQ(dialog.GetReadTime(), foundation::time::kInvalidTime);
    dialog.SetReadTime(stored + 60);
    dialog.Button1Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(fs::ReadIniLongInt("LSP", "ReadTime", 0), stored + 60);  // still written from the picker
    // Read with the fallback true, so that a key that was not written fails the check.
    EXPECT_FALSE(fs::ReadIniBoolean("LSP", "USERSP", true));
}

TEST_F(SmallDialogs, TheDeviceChoiceGivesTheChosenCanIdAndClosesAtOnceOnAnEmptyNetwork) {
    fixture::NetworkFixture empty;
    {
        TfrmIxonAuswahl dialog;
        dialog.setNetwork(empty.network().get());
        // exec() has to return by itself here. If the dialog opened with an empty list, the test
        // would wait for an input that nobody gives.
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        EXPECT_EQ(dialog.chosenCanId(), -1);
    }
    DeviceConfigOpeners openers;
    ui::installDeviceDialogOpeners(openers);
    // Both openers must be filled in before one of them is called on the next line.
    ASSERT_TRUE(openers.chooseDevice && openers.moreInfo);
    EXPECT_EQ(openers.chooseDevice(*empty.network()), std::nullopt);

    fixture::NetworkFixture net;
    // The arguments are the device type, the software version and the CAN id.
    net.addDevice(*fixture::deviceImage(1, 61, 5), QStringLiteral("Ofen"));
    net.addDevice(*fixture::deviceImage(10, 61, 9), QStringLiteral("Halle"));
    TfrmIxonAuswahl dialog;
    dialog.setNetwork(net.network().get());
    dialog.show();
    ASSERT_EQ(dialog.list()->count(), 2);
    saveScreenshot(&dialog, "devconfig_device_choice");
    dialog.list()->setCurrentRow(1);
    dialog.okClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Row 1 is the second device, "Halle", whose CAN id is 9: the result is the id of the device,
    // not the row.
    EXPECT_EQ(dialog.chosenCanId(), 9);
}

TEST_F(SmallDialogs, TheDeviceInformationShowsTheIdentityOrClosesWithoutAnImage) {
    {
        TfrmIxonMoreinfo dialog;
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    }
    auto image = fixture::deviceImage(10, 61, 12);
    // Month and year share one number, month * 100 + year: 305 is shown as "03/05".
    image->SetMonatJahr(305);
    TfrmIxonMoreinfo dialog;
    dialog.setImage(image.get());
    dialog.show();
    const QStringList lines = dialog.memo()->toPlainText().split('\n');
    // Asserted, because the next line reads lines[4] and a shorter text would not have it.
    ASSERT_EQ(lines.size(), 11);
    EXPECT_TRUE(lines[4].endsWith(" 03/05")) << lines[4].toStdString();
    saveScreenshot(&dialog, "devconfig_device_information");
}

}  // namespace
}  // namespace devconfig::uitest
