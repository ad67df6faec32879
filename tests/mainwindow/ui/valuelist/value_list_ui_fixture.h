#pragma once
// The fixture of the value-list window tests: a fresh program folder, the application object, the C
// locale, the measuring services of the tests and lines with samples.

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/program_dir_fixture.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/valuelist/value_list_fixture.h"
#include "measuring/line/sample_notices.h"

#include <QCoreApplication>
#include <QLocale>

#include <deque>

namespace mainwindow::ui::testing {

class ValueListUiTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        dialogs_test::ensureApplication();
        QLocale::setDefault(QLocale::c());
        valuelist::testing::prepareListTexts();
        mainServices().sampleNotices = &notices();
    }
    void TearDown() override {
        mainServices().sampleNotices = nullptr;
        ProgramDirTest::TearDown();
    }
    // The program's sample notices: made once and kept, so that no window outlives them.
    static measuring::line::SampleNotices& notices() {
        static auto* made = new measuring::line::SampleNotices;
        return *made;
    }
    // The notices of the samples stored meanwhile reach the lists.
    static void deliverNotices() { QCoreApplication::sendPostedEvents(); }
    // A line numbered n with a sample every second from the base time (values n*10 + i).
    valuelist::testing::ListLine& line(std::int16_t n, int samples, std::uint8_t decimals = 1,
                                       double lower = foundation::time::kNoValue,
                                       double upper = foundation::time::kNoValue) {
        auto& l = lines.emplace_back(n, decimals, lower, upper);
        for (int i = 0; i < samples; ++i)
            l.add(t0 + i, n * 10 + i);
        return l;
    }

    measuring::testing::ScopedServices scoped;
    const std::int32_t t0 = valuelist::testing::listBaseTime();
    std::deque<valuelist::testing::ListLine> lines;
};

}  // namespace mainwindow::ui::testing
