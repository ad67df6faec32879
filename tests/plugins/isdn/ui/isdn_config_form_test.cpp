// The voice plug-in's configuration form offscreen: filled from the job, the number list's editing
// rules, the prefix field, the wave check, a test run against the simulated controller, and what
// "Ok" stores.

#include "plugins/isdn/ui/isdn_config_form.h"

#include "platform/idle_tick_clock.h"
#include "plugins/common/ui/plugin_ui_app.h"
#include "plugins/isdn/isdn_wrapper.h"
#include "plugins/isdn/number_list.h"
#include "plugins/sim_rig_support.h"
#include "support/test_paths_qt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace plugins::isdn::ui {
namespace {

// Qt needs the application object before the first widget, so SetUp calls this ahead of everything
// else.
QApplication& app() {
    return plugins::testing::pluginUiApp();
}

void screenshot(QWidget* w, const QString& name) {
    const QString folder = testpaths::qBinary("/screenshots");
    QDir().mkpath(folder);
    w->grab().toImage().save(folder + u'/' + name + QStringLiteral(".png"));
}

// Writes a 44-byte header and 1600 data bytes, which is 800 frames or a tenth of a second in mono.
// The lengths 22, 9 and 11 are given because the pieces contain zero bytes, at which a plain
// string would end. "data" is a literal of its own because its d and a would otherwise be read as
// further digits of the \x00 before it.
void writeWave(const QString& file, int channels) {
    QByteArray h("RIFF\x00\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00", 22);
    h += static_cast<char>(channels);
    h += QByteArray("\x00\x40\x1f\x00\x00\x80\x3e\x00\x00", 9);
    h += static_cast<char>(2 * channels);
    h += QByteArray(
        "\x00\x10\x00"
        "data\x40\x06\x00\x00",
        11);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(h + QByteArray(1600, '\x20'));
}

class IsdnFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        writeWave(wave, 1);
        job = std::make_unique<tEnsIsdnWrapper>(clock);
        job->waveFile = wave;
        // An entry is a number, optionally followed by a comma and its state; "601" has no state
        // yet.
        job->NumberList = {"600,2", "601"};
        job->Anlage = false;
        job->DialPrefix = "0";
        job->TimeOutTime = 15;
    }
    // Declared first because wave asks it for a path, and because its environment has to be set
    // before the job is made.
    plugins::testing::SimRig sim{R"({"peers": [{"number": "600", "action": "answer", "afterMs": 10},
                                               {"number": "200", "action": "busy"}]})"};
    testsupport::IdleTickClock clock{std::chrono::milliseconds(2)};
    QString wave = sim.path("m.wav");
    std::unique_ptr<tEnsIsdnWrapper> job;
};

TEST_F(IsdnFormTest, FilledFromTheJobAndStoredWithOk) {
    TfrmISDNConfig form(*job);
    form.show();
    screenshot(&form, QStringLiteral("TfrmISDNConfig"));
    EXPECT_EQ(form.windowTitle(), "Voice Over Isdn Konfiguration");
    EXPECT_EQ(form.list()->count(), 2);
    // The list shows the number without its state, although the job holds "600,2".
    EXPECT_EQ(form.list()->item(0)->text(), "600");
    EXPECT_FALSE(form.prefixEdit()->isEnabled());
    form.exchangeBox()->setChecked(true);
    EXPECT_TRUE(form.prefixEdit()->isEnabled());
    form.prefixEdit()->setText("9");
    form.numberEdit()->setText("030 1234");
    // Adds the text of the number field to the list, where it gets state 4, as the stored "030
    // 1234,4" below shows.
    form.Button4Click();
    form.findChild<QPushButton*>("Button2")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(job->NumberList, (QStringList{"600,2", "601", "030 1234,4"}));
    EXPECT_TRUE(job->Anlage);
    EXPECT_EQ(job->DialPrefix, "9");
    // The list must have reached the registry too, not just the job's field.
    const common::PluginRegistry& r = job->registry();
    EXPECT_EQ(r.readList(kVoiceKey, "Call"), job->NumberList);
}

TEST(NumberListRules, AddChangeDeleteAndMove) {
    QStringList list{"030 1234,2"};
    EXPECT_FALSE(addNumber(list, ""));
    // Numbers are compared by their digits alone: "030 1234,2" and "030/1234" both come down to
    // 0301234, whatever the separators and the state.
    EXPECT_FALSE(addNumber(list, "030/1234"));  // same digits
    EXPECT_TRUE(addNumber(list, "0171 5"));
    EXPECT_EQ(list, (QStringList{"030 1234,2", "0171 5,4"}));
    // Starts with two entries and fills the list up to kMaxNumbers with 100, 101 and so on.
    for (int i = 0; list.size() < kMaxNumbers; ++i) {
        EXPECT_TRUE(addNumber(list, QString::number(100 + i)));
    }
    EXPECT_FALSE(addNumber(list, "999"));               // ten at most
    EXPECT_FALSE(changeNumber(list, 1, "030 1234,2"));  // equals an entry
    EXPECT_FALSE(changeNumber(list, -1, "5"));
    EXPECT_TRUE(changeNumber(list, 1, "0171 6"));
    // A changed entry is stored as given, without the state 4 that a new one receives.
    EXPECT_EQ(list[1], "0171 6");
    // moveNumber returns the new index, or -1 when the step would leave the list at either end.
    EXPECT_EQ(moveNumber(list, 0, -1), -1);
    EXPECT_EQ(moveNumber(list, 0, +1), 1);
    EXPECT_EQ(list.mid(0, 2), (QStringList{"0171 6", "030 1234,2"}));
    EXPECT_EQ(moveNumber(list, kMaxNumbers - 1, +1), -1);
    EXPECT_TRUE(deleteNumber(list, 0));
    EXPECT_EQ(list.size(), kMaxNumbers - 1);
    EXPECT_FALSE(deleteNumber(list, 42));
    // A state replaces the one behind the comma; state 0 removes the comma as well.
    EXPECT_EQ(withState("030 1234,2", 3), "030 1234,3");
    EXPECT_EQ(withState("030 1234,2", 0), "030 1234");
}

TEST_F(IsdnFormTest, TheNumberBoxTakesDigitsBlanksAndSlashesOnly) {
    TfrmISDNConfig form(*job);
    // validate() takes the text and the position by reference, hence the two variables.
    int pos = 0;
    QString text = "030 / 12";
    EXPECT_EQ(form.numberEdit()->validator()->validate(text, pos), QValidator::Acceptable);
    text = "030-12";
    EXPECT_EQ(form.numberEdit()->validator()->validate(text, pos), QValidator::Invalid);
}

TEST_F(IsdnFormTest, AWaveThatCannotBePlayedIsNamedInTheForm) {
    // Replaces the fixture's mono file by a stereo one before the form is built. The same file
    // keeps the job from being ready.
    writeWave(wave, 2);
    TfrmISDNConfig form(*job);
    EXPECT_FALSE(form.waveProblem()->text().isEmpty());
    EXPECT_FALSE(job->isReady());
}

TEST_F(IsdnFormTest, ATestRunMarksEveryNumberAndEditsMarkTheSetUpUntested) {
    job->NumberList = {"600", "200"};
    job->CheckedEnabled = true;
    TfrmISDNConfig form(*job);
    form.enabledBox()->setChecked(true);
    // The run is over when this returns. 600 answers and is marked 2, the busy 200 is marked 3.
    form.Button3Click();
    EXPECT_EQ(form.entries(), (QStringList{"600,2", "200,3"}));
    EXPECT_FALSE(job->TestedAndRunning);  // the last number failed
    // Set by hand, since the failed run left it false and the effect of the edit could not be seen
    // otherwise.
    job->TestedAndRunning = true;
    form.numberEdit()->setText("601");
    form.Button4Click();
    EXPECT_FALSE(job->TestedAndRunning);
    EXPECT_TRUE(job->CheckedEnabled);
}

}  // namespace
}  // namespace plugins::isdn::ui
