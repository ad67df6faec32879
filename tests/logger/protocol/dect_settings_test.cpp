// The radio-modem settings: defaults, the clamped factor, immediate writes and their effect.
#include "logger/protocol/dect_settings.h"

#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "logger/protocol/transfer.h"

#include <gtest/gtest.h>

namespace logger::protocol {
namespace {

using foundation::settings::ReadIniInteger;
using foundation::settings::ReadIniString;
using foundation::settings::WriteIniInteger;

// The settings are reached through free functions, not through an object of the fixture. Each test
// therefore starts from `LoadDectSettings()` or sets every value it checks.
class DectSettingsTest : public ProgramDirTest {};

TEST_F(DectSettingsTest, DefaultsAndEffects) {
    LoadDectSettings();
    const DectSettings s = dectSettings();
    EXPECT_FALSE(s.useDectLine);
    EXPECT_EQ(s.timeOutFactor, 5);
    EXPECT_TRUE(s.useCharDelay);
    EXPECT_EQ(s.charDelayTicks, 3);
    EXPECT_EQ(s.adressWechselDelay, 300);
    EXPECT_EQ(s.pauseNachAbfrage, 275);
    // Off: neither the factor nor the character delay counts.
    EXPECT_EQ(effectiveTimeOutFactor(), 1);
    EXPECT_EQ(effectiveCharDelayMs(), 0);
    // The engine is made while the line is switched off and is kept through the changes below. Its
    // time-out going from 37 to 37 * 5 = 185 shows that the factor is taken at each call, not when
    // the engine is made.
    TTransfer engine;
    EXPECT_EQ(engine.timeoutTicks(37), 37);

    setUseDectLine(true);
    EXPECT_EQ(engine.timeoutTicks(37), 185);
    EXPECT_EQ(effectiveCharDelayMs(), 3);
    setUseCharDelay(false);
    EXPECT_EQ(effectiveCharDelayMs(), 0);  // one block, but time-outs still stretched
    EXPECT_EQ(engine.timeoutTicks(20), 100);
}

TEST_F(DectSettingsTest, EveryChangeIsWrittenAtOnce) {
    setUseDectLine(true);
    setTimeOutFactor(7);
    setCharDelayTicks(12);
    setPauseNachAbfrage(100);
    setAdressWechselDelay(200);
    // The fallbacks given to the reads ("" and 0) differ from every value written, so a setter
    // that skipped its write would show up here.
    EXPECT_EQ(ReadIniString("DECT", "USEDECTLINE", ""), "1");
    EXPECT_EQ(ReadIniInteger("DECT", "TimeOutFactor", 0), 7);
    EXPECT_EQ(ReadIniInteger("DECT", "CharDelayTicks", 0), 12);
    EXPECT_EQ(ReadIniInteger("DECT", "PauseNachAbfrage", 0), 100);
    EXPECT_EQ(ReadIniInteger("DECT", "Adresswechseldelay", 0), 200);
    LoadDectSettings();
    EXPECT_EQ(dectSettings().timeOutFactor, 7);
}

TEST_F(DectSettingsTest, FactorOutsideOneToTenIsClamped) {
    // Each pair is the stored value and the one used: 0 and -3 become 1, 11 and 30000 become 10.
    // The value goes straight into the file, so the clamping is shown to happen on loading.
    for (auto [stored, used] : {std::pair{0, 1}, std::pair{-3, 1}, std::pair{11, 10}, std::pair{30000, 10}}) {
        WriteIniInteger("DECT", "TimeOutFactor", std::int16_t(stored));
        LoadDectSettings();
        EXPECT_EQ(dectSettings().timeOutFactor, used) << stored;
    }
}

}  // namespace
}  // namespace logger::protocol
