// The value filter dialog and the filter button: the dialog keeps its choice in [uMWFilter], and
// its OK writes the exchange file and starts the real program as the filtered list's copy, which
// reports its window to the first copy and closes when asked.

#include "foundation/dialogs/dialog_test_support.h"

#include "foundation/app/global_notify.h"
#include "foundation/app/transmit_data.h"
#include "foundation/dialogs/date_time_picker.h"
#include "foundation/services.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/periods.h"
#include "foundation/time/rlm.h"
#include "foundation/util/file_lookup.h"
#include "mainwindow/program/program_objects.h"
#include "mainwindow/ui/valuelist/filtered_data_files.h"
#include "mainwindow/valuelist/filter_exchange.h"
#include "mainwindow/valuelist/process_starter.h"
#include "mainwindow/valuelist/ui/messwert_filter.h"
#include "platform/instance_channel.h"
#include "support/test_paths_qt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using namespace mainwindow::valuelist;
using foundation::time::rlm;
using mainwindow::valuelist::ui::TfrmMesswertFilter;

// Drives the value filter dialog and the code behind the filter button, and checks what they leave
// in the settings and in the exchange file. The dialog is modal, so a test first registers its
// answer with whenModal and then calls filterValueList, which hands back whether a copy was
// started. One test runs the real program as that copy, takes its report over an instance channel
// and closes it again. Observers count starts and ends at the shared MainListProcessStarter; they
// are locals of the tests and are taken out before they go.
const QString kValueListProgram = testpaths::qBinary("/bin/VRG7");

// Takes the parts with the year first and hands them on in the order ConvertDateTimeToSecs wants:
// month, day, second, minute, hour, year. All of them are integers, so a swapped pair would
// compile and quietly give another time.
std::int32_t filterTestSecs(int year, int month, int day, int hour, int minute, int second) {
    return rlm().ConvertDateTimeToSecs(month, day, second, minute, hour, year);
}

// The dialog's setters take a date as a double, while the tests calculate in whole seconds; each
// value passes through here on its way into SetFirstDate or SetLastDate.
double filterTestDays(std::int32_t secs) {
    return rlm().ConvertSecsToDateTimeValue(secs);
}

// Follows the button the way a value list does: off from the start notice until the end notice.
// The flag gives the present state, and the counters show that neither notice came twice.
struct ButtonObserver : MainListStarterObserver {
    bool enabled = true;  // the filter button of a value list
    int started = 0;
    int ended = 0;
    void mainListProcessStarted() override {
        enabled = false;
        ++started;
    }
    void mainListProcessEnded() override {
        enabled = true;
        ++ended;
    }
};

class ValueFilterDialog : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        dialogs_test::ensureApplication();
        foundation::app::CreateGlobalNotify();
        foundation::app::GlobalNotify()->setCurrentFile(QStringLiteral("/data/Halle.VRG"));
    }
    void TearDown() override {
        // The starter is shared by the tests of this process, so it is freed after each one, and
        // before the base class takes down the program folder.
        FreeMainListProcessStarter();
        ProgramDirTest::TearDown();
    }
};

TEST_F(ValueFilterDialog, ShowsOnlyRangeAndDayAndKeepsItsChoice) {
    const std::int32_t first = filterTestSecs(2026, 3, 5, 8, 0, 0);
    const std::int32_t last = filterTestSecs(2026, 3, 6, 9, 0, 0);
    {
        // The inner block destroys this dialog before the settings are read, so the second dialog
        // can know the choice only from what was stored. OK is not pressed here: the choice is
        // kept all the same.
        TfrmMesswertFilter dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Filtern der Messwerte"));
        dialog.show();
        EXPECT_TRUE(dialog.typeButton(0)->isVisible());
        EXPECT_TRUE(dialog.typeButton(1)->isVisible());
        EXPECT_FALSE(dialog.typeButton(2)->isVisible()) << "showing every value is the list itself";
        EXPECT_FALSE(dialog.groupBox2()->isVisible());
        EXPECT_FALSE(dialog.groupBox3()->isVisible());
        dialog.SetFirstDate(filterTestDays(first));
        dialog.SetLastDate(filterTestDays(last));
        dialogs_test::saveScreenshot(&dialog, QStringLiteral("valuelist_filter_range"));
        // Switching to the day hides the second picker without dropping its value: the dialog
        // opened later still returns 6 March 09:00 as its last date.
        dialog.typeButton(1)->click();
        EXPECT_FALSE(dialog.dtpLast()->isVisible());
        dialogs_test::saveScreenshot(&dialog, QStringLiteral("valuelist_filter_day"));
    }
    using foundation::settings::ReadIniInteger;
    // The default -1 belongs to no radio button, so a missing key cannot pass for a stored choice.
    EXPECT_EQ(ReadIniInteger("uMWFilter", "FilterType", -1), 1);
    TfrmMesswertFilter again;
    EXPECT_EQ(again.filterType(), 1);
    // The day picker holds a date only.
    EXPECT_EQ(rlm().ConvertDateTimeValueToSecs(again.getFirstDate()), filterTestSecs(2026, 3, 5, 0, 0, 0));
    EXPECT_EQ(rlm().ConvertDateTimeValueToSecs(again.getLastDate()), last);
}

// Runs the filter button with the dialog answered by `choose`; the copy is the real program.
bool runFilterButton(const std::function<void(TfrmMesswertFilter&)>& choose,
                     const ui::ValueFilterRequest& request) {
    // Has to be registered before the call below, because filterValueList comes back only after
    // the dialog has been answered.
    dialogs_test::whenModal([choose](QWidget* modal) {
        auto* dialog = qobject_cast<TfrmMesswertFilter*>(modal);
        ASSERT_NE(dialog, nullptr);
        choose(*dialog);
        dialog->applyButton()->click();
    });
    return ui::filterValueList(nullptr, request);
}

// What the first copy's window hears from the value-list copy.
struct CopyReport {
    std::int32_t kind = 0;
    QString text;
    platform::SendResult raise = platform::SendResult::NoReceiver;  // its answer: the copy is asked to raise
};

TEST_F(ValueFilterDialog, AOneDayFilterStartsTheRealCopyWhichReportsItsListAndClosesOnSigterm) {
    // Two data files that the copy merges: the current one and the day file of 5 March.
    const std::int32_t day = filterTestSecs(2026, 3, 5, 0, 0, 0);
    // Needed only as arguments of the functions that build the file names; no check looks at them.
    std::int32_t s = 0;
    std::int32_t e = 0;
    const QString data = foundation::settings::welcherPfad(1, true) + QLatin1Char('/');
    const QString current = folder() + "Halle.VRG";
    std::vector<std::int32_t> handles;
    {
        mainwindow::ProgramObjects objects(QStringList{});
        // Each file gets one time inside the chosen day and one outside. Here 23:00 of the day
        // before is outside and 08:00 inside; in the day file 15:00 is inside and day + 86400, the
        // next midnight, is one second past the end of the range.
        filtered_list_testing::writeDataFile(current, {day - 3600, day + 8 * 3600});
        filtered_list_testing::writeDataFile(data + foundation::time::BuildDayname(day, s, e) + ".VRG",
                                             {day + 15 * 3600, day + 86400});
        handles = filtered_list_testing::dataFileLineHandles(current);
    }
    foundation::app::CreateGlobalNotify();
    // The filter takes the current file from the hub: it must come first in the list of files
    // checked below.
    foundation::app::GlobalNotify()->setCurrentFile(current);

    // The first copy's channel: it answers code 30 as its main window does, by asking the copy to raise
    // its own window, while the copy's message is still being delivered.
    auto firstCopy = foundation::app::openInstanceChannel();
    ASSERT_NE(firstCopy, nullptr);
    std::vector<CopyReport> reports;
    // The raise request is sent while the report entry is being built, so its result is stored
    // beside the message that caused it. Both captures are references, so reports and firstCopy
    // must live as long as messages can arrive.
    firstCopy->setHandler([&reports, &firstCopy](const platform::ChannelMessage& m) {
        reports.push_back({m.kind, foundation::app::transmittedText(m),
                           platform::InstanceChannel::send(
                               m.sender, firstCopy->name(), foundation::transmit_kind::kRaiseYourWindow,
                               QByteArray(1, '\0'), foundation::app::kInstanceChannelPrefix, 10000)});
    });

    ButtonObserver button;
    MainListProcessStarter().AddObServer(&button);
    ui::ValueFilterRequest request;
    request.lineHandles = handles;
    request.senderChannel = firstCopy->name();
    request.program = kValueListProgram;
    // A time in the middle of the day, because a day filter must drop it: 14:30 becomes a range
    // from 00:00:00 to 86399 seconds later, which is 23:59:59.
    const std::int32_t picked = filterTestSecs(2026, 3, 5, 14, 30, 0);
    ASSERT_TRUE(runFilterButton(
        [picked](TfrmMesswertFilter& d) {
            d.typeButton(1)->click();
            d.SetFirstDate(filterTestDays(picked));
        },
        request));
    EXPECT_EQ(button.started, 1);

    const ValueListExchange written = readValueListExchange(folder() + kValueListExchangeFile);
    EXPECT_EQ(written.from, day);
    EXPECT_EQ(written.to, day + 86399);
    EXPECT_FALSE(written.limits);
    EXPECT_EQ(written.senderChannel, request.senderChannel);
    EXPECT_EQ(written.lineHandles, request.lineHandles);
    // The current file comes first, then the day, week and month file of the chosen day. The names
    // are listed without regard to what is there: this test wrote only the first two.
    EXPECT_EQ(written.files, (QStringList{current, data + foundation::time::BuildDayname(day, s, e) + ".VRG",
                                          data + foundation::time::BuildWeekName(day, s, e) + ".VRG",
                                          data + foundation::time::BuildMonthName(day, s, e) + ".VRG"}));

    // The copy loads, shows its window and sends code 30; its window takes the raise request.
    QElapsedTimer timer;
    timer.start();
    // Ends with a report, with the end of the copy or after 60 seconds. Watching button.ended lets
    // a copy that dies early fail the test at once instead of after the full minute. Events must
    // be processed here, or neither notice would get through.
    while (reports.empty() && button.ended == 0 && timer.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(reports.size(), 1u) << "the copy ended without reporting its window";
    EXPECT_EQ(reports[0].kind, foundation::transmit_kind::kValueListShowing);
    EXPECT_EQ(reports[0].text, QStringLiteral(" "));
    EXPECT_EQ(reports[0].raise, platform::SendResult::Delivered);
    // It stays with its list; the filter button stays off meanwhile.
    QApplication::processEvents();
    EXPECT_TRUE(MainListProcessStarter().running());
    EXPECT_FALSE(button.enabled);
    EXPECT_EQ(button.ended, 0);

    // The first copy's end: SIGTERM closes the window in order (it keeps its position on closing).
    const QString copySettings = foundation::util::findFileNoCase(folder(), QStringLiteral("VRG7.INI"));
    // No width is stored yet, so -1 comes back. A width found after closing shows that the copy
    // ran its own closing code, which a kill would have skipped.
    EXPECT_EQ(foundation::settings::fReadIniInteger(copySettings, "DATALIST", "Width", -1), -1);
    MainListProcessStarter().closeRunning(30000);
    EXPECT_EQ(button.ended, 1);
    EXPECT_TRUE(button.enabled);
    // The INI file is looked up again by name, because it need not have existed when the first
    // path was taken.
    EXPECT_NE(
        foundation::settings::fReadIniInteger(
            foundation::util::findFileNoCase(folder(), QStringLiteral("VRG7.INI")), "DATALIST", "Width", -1),
        -1)
        << "the copy was killed, not closed";
    // The starter is shared and outlives this function, so it must not keep a pointer to the local
    // observer.
    MainListProcessStarter().delObserver(&button);
}

TEST_F(ValueFilterDialog, ARangeWithItsStartAfterItsEndIsWrittenInAscendingOrder) {
    ui::ValueFilterRequest request;
    // Any program that starts will do, since only the exchange file is examined; /bin/true ends by
    // itself.
    request.program = QStringLiteral("/bin/true");
    const std::int32_t early = filterTestSecs(2026, 3, 5, 8, 0, 0);
    const std::int32_t late = filterTestSecs(2026, 3, 9, 17, 45, 30);
    ASSERT_TRUE(runFilterButton(
        [&](TfrmMesswertFilter& d) {
            d.typeButton(0)->click();
            // The later time goes in as the first date and the earlier as the last. They must come
            // out exchanged and complete to the second: 5 March 08:00:00 to 9 March 17:45:30.
            d.SetFirstDate(filterTestDays(late));
            d.SetLastDate(filterTestDays(early));
        },
        request));
    const ValueListExchange written = readValueListExchange(folder() + kValueListExchangeFile);
    EXPECT_EQ(written.from, early);
    EXPECT_EQ(written.to, late);
    EXPECT_TRUE(written.senderChannel.isEmpty());
}

TEST_F(ValueFilterDialog, CancelStartsNothing) {
    ButtonObserver button;
    MainListProcessStarter().AddObServer(&button);
    dialogs_test::whenModal(
        [](QWidget* modal) { qobject_cast<TfrmMesswertFilter*>(modal)->closeButton()->click(); });
    // A default request is enough, as the dialog is cancelled. The missing file below shows that
    // the exchange file is not written ahead of OK.
    EXPECT_FALSE(ui::filterValueList(nullptr, ui::ValueFilterRequest{}));
    EXPECT_EQ(button.started, 0);
    EXPECT_FALSE(QFile::exists(folder() + kValueListExchangeFile));
    MainListProcessStarter().delObserver(&button);
}

}  // namespace
