// The SMS plug-in's forms offscreen: filled from the job, the prefix field, "Ok" storing through the
// message rules, a test send against a simulated centre, and the protocol viewer.

#include "plugins/sms/ui/sms_config_form.h"

#include "platform/idle_tick_clock.h"
#include "plugins/common/ui/plugin_ui_app.h"
#include "plugins/sim_rig_support.h"
#include "plugins/sms/sms_wrapper.h"
#include "support/test_paths_qt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

namespace plugins::sms::ui {
namespace {

// Opens the SMS forms on a real job and works them as an operator would. The configuration form
// fills itself from the job, and its Ok button writes the fields back to the job and the registry.
// A test send runs the job against a simulated TAP centre and leaves a protocol file, which the
// viewer then shows and empties.
QApplication& app() {
    return plugins::testing::pluginUiApp();
}

void screenshot(QWidget* w, const QString& name) {
    const QString folder = testpaths::qBinary("/screenshots");
    QDir().mkpath(folder);
    w->grab().toImage().save(folder + u'/' + name + QStringLiteral(".png"));
}

class SmsFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is made.
        app();
        job = std::make_unique<TSMSWrapper>(clock);
        common::PluginRegistry().writeString(QLatin1String(kSmsKey) + "\\Provider\\D1", "Phone", "0301111");
        job->setSendTo("01711234567");
        job->SetMSGString("Alarm");
        job->SetMakeProtokoll(true);
    }
    plugins::testing::SimRig sim{R"({"peers": [{"number": "0301111", "centre": "tap"}]})"};
    testsupport::IdleTickClock clock{std::chrono::milliseconds(2)};
    std::unique_ptr<TSMSWrapper> job;
};

TEST_F(SmsFormTest, FilledFromTheJobAndStoredWithOk) {
    TfrmSMSConfig form(*job);
    form.show();
    screenshot(&form, QStringLiteral("TfrmSMSConfig"));
    EXPECT_EQ(form.windowTitle(), "SMS Konfiguration");
    EXPECT_EQ(form.receiverEdit()->text(), "01711234567");
    EXPECT_FALSE(form.prefixEdit()->isEnabled());
    form.exchangeBox()->setChecked(true);
    EXPECT_TRUE(form.prefixEdit()->isEnabled());
    // 19 characters and 200 more make 219, of which the field keeps 160. It still holds the line
    // break and the three blanks; they are reduced only when Ok stores the message.
    form.messageEdit()->setPlainText("Kessel\nDruck   hoch" + QString(200, 'x'));
    EXPECT_EQ(form.messageEdit()->toPlainText().size(), 160);
    form.findChild<QPushButton*>("Button2")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(job->getMSGString().startsWith("Kessel Druck  hoch"));
    EXPECT_TRUE(job->Anlage());
    EXPECT_EQ(common::PluginRegistry().readDword(kSmsKey, "Anlage", 0), 1u);
}

TEST_F(SmsFormTest, ATestSendShowsItsResultAndCauseAndTheViewerShowsTheLog) {
    TfrmSMSConfig form(*job);
    form.Button3Click();
    // The number is the job's last cause in hex, and the status line below gives the same cause in
    // words.
    EXPECT_EQ(form.statusField()->text(), "Test... success $3490");
    EXPECT_EQ(form.statusLine()->currentMessage(), "Normal call clearing");
    // Made after the send, and with the protocol switched on in SetUp, so there is a log to show.
    TfrmProtocol viewer(*job);
    viewer.show();
    screenshot(&viewer, QStringLiteral("TfrmProtocol"));
    EXPECT_TRUE(viewer.viewer()->toPlainText().contains("Typ:       TAP"));
    viewer.Button1Click();
    EXPECT_TRUE(viewer.viewer()->toPlainText().isEmpty());
    EXPECT_EQ(QFile(sim.path("SMS.LOG")).size(), 0);
}

}  // namespace
}  // namespace plugins::sms::ui
