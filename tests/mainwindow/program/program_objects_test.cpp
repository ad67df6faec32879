// The program's objects as the program entry makes them.

#include "mainwindow/program/program_objects.h"

#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "logger/protocol/dect_settings.h"
#include "platform/qt_test_app.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace mainwindow
