// The program's objects as the program entry makes them.

#include "mainwindow/program/program_objects.h"

#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/util/file_sync.h"
#include "foundation/util/whole_file.h"
#include "logger/protocol/dect_settings.h"
#include "platform/qt_test_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace mainwindow {
namespace {

using ProgramObjectsStart = ProgramDirTest;

// A radio-modem line stretches the engine's time-outs from the start on, without the settings
// dialog ever being opened.
TEST_F(ProgramObjectsStart, TheEngineTakesTheRadioModemSettingsOfTheProgramFile) {
    testsupport::coreApp();
    foundation::settings::WriteIniBoolean("DECT", "USEDECTLINE", true);
    foundation::settings::WriteIniInteger("DECT", "TimeOutFactor", 4);
    foundation::settings::WriteIniBoolean("DECT", "UseCharDelay", true);
    foundation::settings::WriteIniInteger("DECT", "CharDelayTicks", 7);
    {
        ProgramObjects objects{QStringList{}};
        EXPECT_EQ(logger::protocol::effectiveTimeOutFactor(), 4);
        EXPECT_EQ(logger::protocol::effectiveCharDelayMs(), 7);
    }
    foundation::settings::WriteIniBoolean("DECT", "USEDECTLINE", false);
    logger::protocol::LoadDectSettings();
}

// However the program ends, it passes the end of its objects: what was appended since the last cycle
// ended (the last export rows, trace lines) is synced there.
TEST_F(ProgramObjectsStart, TheEndSyncsWhatWasAppendedSinceTheLastCycle) {
    testsupport::coreApp();
    const QString exportFile = folder() + "m.TXT";
    std::vector<QString> synced;
    auto objects = std::make_unique<ProgramObjects>(QStringList{});
    foundation::util::syncAppendedFiles();
    const auto previous = foundation::util::setSyncObserver(
        [&](foundation::util::SyncKind kind, const QString& path) {
            if (kind == foundation::util::SyncKind::File)
                synced.push_back(path);
        });
    ASSERT_TRUE(foundation::util::appendWhole(exportFile, "31.12.2026 23:59:50;17.50\r\n"));
    EXPECT_TRUE(synced.empty());
    objects.reset();
    foundation::util::setSyncObserver(previous);
    EXPECT_EQ(std::count(synced.begin(), synced.end(), exportFile), 1);
}

}  // namespace
}  // namespace mainwindow
