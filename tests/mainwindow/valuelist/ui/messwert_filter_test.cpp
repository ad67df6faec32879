// The value filter dialog and the filter button: the dialog keeps its choice in [uMWFilter], and
// its OK writes the exchange file and starts the real program as the filtered list's copy.

#include "foundation/dialogs/dialog_test_support.h"

#include "foundation/app/global_notify.h"
#include "foundation/dialogs/date_time_picker.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/periods.h"
#include "foundation/time/rlm.h"
#include "mainwindow/valuelist/filter_exchange.h"
#include "mainwindow/valuelist/process_starter.h"
#include "mainwindow/valuelist/ui/messwert_filter.h"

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

const QString kValueListProgram = QStringLiteral(VRG_BINARY_DIR "/bin/VRG7");

std::int32_t filterTestSecs(int year, int month, int day, int hour, int minute, int second) {
    return rlm().ConvertDateTimeToSecs(month, day, second, minute, hour, year);
}

double filterTestDays(std::int32_t secs) {
    return rlm().ConvertSecsToDateTimeValue(secs);
}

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
        FreeMainListProcessStarter();
        ProgramDirTest::TearDown();
    }
};

TEST_F(ValueFilterDialog, ShowsOnlyRangeAndDayAndKeepsItsChoice) {
    const std::int32_t first = filterTestSecs(2026, 3, 5, 8, 0, 0);
    const std::int32_t last = filterTestSecs(2026, 3, 6, 9, 0, 0);
    {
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
        dialog.typeButton(1)->click();
        EXPECT_FALSE(dialog.dtpLast()->isVisible());
        dialogs_test::saveScreenshot(&dialog, QStringLiteral("valuelist_filter_day"));
    }
    using foundation::settings::ReadIniInteger;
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
    dialogs_test::whenModal([choose](QWidget* modal) {
        auto* dialog = qobject_cast<TfrmMesswertFilter*>(modal);
        ASSERT_NE(dialog, nullptr);
        choose(*dialog);
        dialog->applyButton()->click();
    });
    return ui::filterValueList(nullptr, request);
}

TEST_F(ValueFilterDialog, AOneDayFilterWritesTheExchangeFileAndTheButtonIsOffWhileTheCopyRuns) {
    ButtonObserver button;
    MainListProcessStarter().AddObServer(&button);
    ui::ValueFilterRequest request;
    request.onlyLimits = true;
    request.lineHandles = {4, -1, 2};
    request.senderChannel = QStringLiteral("VRG7-1-1");
    request.program = kValueListProgram;
    const std::int32_t picked = filterTestSecs(2026, 3, 5, 14, 30, 0);
    ASSERT_TRUE(runFilterButton(
        [picked](TfrmMesswertFilter& d) {
            d.typeButton(1)->click();
            d.SetFirstDate(filterTestDays(picked));
        },
        request));
    EXPECT_EQ(button.started, 1);
    const bool runningOrEnded = !button.enabled || button.ended == 1;
    EXPECT_TRUE(runningOrEnded);

    const ValueListExchange written = readValueListExchange(folder() + kValueListExchangeFile);
    const std::int32_t day = filterTestSecs(2026, 3, 5, 0, 0, 0);
    EXPECT_EQ(written.from, day);
    EXPECT_EQ(written.to, day + 86399);
    EXPECT_TRUE(written.limits);
    EXPECT_EQ(written.senderChannel, request.senderChannel);
    EXPECT_EQ(written.lineHandles, request.lineHandles);
    std::int32_t s = 0;
    std::int32_t e = 0;
    const QString data = foundation::settings::welcherPfad(1, false) + QLatin1Char('/');
    EXPECT_EQ(written.files,
              (QStringList{"/data/Halle.VRG", data + foundation::time::BuildDayname(day, s, e) + ".VRG",
                           data + foundation::time::BuildWeekName(day, s, e) + ".VRG",
                           data + foundation::time::BuildMonthName(day, s, e) + ".VRG"}));

    // The copy ends by itself here (it has no list to show); the button is on again.
    QElapsedTimer timer;
    timer.start();
    while (button.ended == 0 && timer.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(button.ended, 1);
    EXPECT_TRUE(button.enabled);
    MainListProcessStarter().delObserver(&button);
}

TEST_F(ValueFilterDialog, ARangeWithItsStartAfterItsEndIsWrittenInAscendingOrder) {
    ui::ValueFilterRequest request;
    request.program = QStringLiteral("/bin/true");
    const std::int32_t early = filterTestSecs(2026, 3, 5, 8, 0, 0);
    const std::int32_t late = filterTestSecs(2026, 3, 9, 17, 45, 30);
    ASSERT_TRUE(runFilterButton(
        [&](TfrmMesswertFilter& d) {
            d.typeButton(0)->click();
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
    EXPECT_FALSE(ui::filterValueList(nullptr, ui::ValueFilterRequest{}));
    EXPECT_EQ(button.started, 0);
    EXPECT_FALSE(QFile::exists(folder() + kValueListExchangeFile));
    MainListProcessStarter().delObserver(&button);
}

}  // namespace
