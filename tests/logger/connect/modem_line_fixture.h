#pragma once
// Fixture of the modem line tests: the simulated AT modem on a pty pair, a modem database in the
// program folder with one entry per behaviour of the modem, the dialogue plugged into a connection
// manager, and a monitor stand-in that records what the monitor would show. The tick clock has 5 ms
// ticks (tick counts stay) that count only while nothing on the line has work to do: a 32-tick pause
// costs 160 ms, and a slow machine never makes the modem's answer miss its time-out.

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>

#include "../protocol/sim_line_support.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "logger/connect/connection_manager.h"
#include "logger/connect/modem_database.h"
#include "logger/connect/modem_dialler.h"
#include "logger/connect/modem_texts.h"
#include "modem_sim_support.h"
#include "platform/idle_tick_clock.h"
#include "platform/qt_test_app.h"
#include "platform/tick_clock.h"

namespace modemtest {

using namespace logger::connect;

// Numbers of the modem fixture and what the far end does.
inline constexpr const char* kConnectNumber = "0815";
inline constexpr const char* kOtherConnectNumber = "0821";
inline constexpr const char* kLetterNumber = "0822W";

// Entries of the modem database; the commands that end in a digit get a scripted reply.
inline ModemEntry testEntry(const QString& name, const QString& init = "ATZ",
                            const QString& configure = "ATE0V1") {
    ModemEntry e;
    e.name = name;
    e.initialise = init + "^M";
    e.configure = configure;
    e.dial = "ATDT";
    e.dialSuffix = "^M";
    e.cancelDial = "^M";
    e.hangUp = "~~+++~~ATH0^M";
    e.answer = "ATA^M";
    e.okReply = "OK";
    e.connectReply = "CONNECT";
    e.busyReply = "BUSY";
    e.voiceReply = "VOICE";
    e.noCarrierReply = "NO CARRIER";
    e.noDialToneReply = "NO DIALTONE";
    e.errorReply = "ERROR";
    e.ringReply = "RING";
    return e;
}

class DialledLineTest : public ProgramDirTest {
protected:
    struct Monitor {
        std::mutex lock;
        QStringList lines;
        QStringList events;
        std::function<void()> cancel;
        std::function<void()> onDialStarted;
        void add(QStringList& list, const QString& text) {
            std::lock_guard l(lock);
            list.append(text);
        }
        QStringList copy(const QStringList& list) {
            std::lock_guard l(lock);
            return list;
        }
    };

    void SetUp() override {
        ProgramDirTest::SetUp();
        testsupport::coreApp();
        platform::setTickClock(&shortTicks_);

        TModemDatabase db;
        db.add(testEntry("Test"));
        db.add(testEntry("InitNoCarrier", "ATZ1"));
        db.add(testEntry("ConfigNoCarrier", "ATZ", "ATE0V1S1"));
        db.add(testEntry("InitError", "ATZ2"));
        db.add(testEntry("ConfigError", "ATZ", "ATE0V1S2"));
        // Hang-ups the modem does not confirm: no reply, ERROR, and an escape without its guard time.
        for (const auto& [name, hangUp] : {std::pair{"HangUpUnanswered", "~~+++~~ATH9^M"},
                                           std::pair{"HangUpRefused", "~~+++~~ATH8^M"},
                                           std::pair{"HangUpWithoutEscape", "+++ATH0^M"}}) {
            ModemEntry e = testEntry(name);
            e.hangUp = hangUp;
            db.add(e);
        }
        ModemEntry shortDial = testEntry("ShortDial");
        shortDial.dialTimeoutSeconds = 1;
        db.add(shortDial);
        db.save(TModemDatabase::defaultFile());

        startModem();
        if (HasFatalFailure())
            return;
        foundation::settings::WriteIniBoolean("COMSETTINGS", "Modem", true);
        useModem("Test");

        dialler_ = std::make_unique<TModemDialler>([this](TBasisConnection&, std::function<void()> cancel) {
            monitor_.cancel = std::move(cancel);
            ModemMonitorHooks hooks;
            hooks.line = [this](const QString& line) { monitor_.add(monitor_.lines, line); };
            hooks.observers.dialStarted = [this](TBasisConnection&) {
                monitor_.add(monitor_.events, "dial started");
                if (monitor_.onDialStarted)
                    monitor_.onDialStarted();
            };
            hooks.observers.dialEnded = [this](TBasisConnection&) {
                monitor_.add(monitor_.events, "dial ended");
            };
            hooks.observers.modemConnected = [this](TBasisConnection&) {
                monitor_.add(monitor_.events, "connected");
            };
            hooks.observers.modemDisconnected = [this](TBasisConnection&) {
                monitor_.add(monitor_.events, "disconnected");
            };
            hooks.close = [this] { monitor_.add(monitor_.events, "closed"); };
            return hooks;
        });
        ConnectionServices services;
        dialler_->install(services);
        manager_ = std::make_unique<TConnectionManager>(services);
    }
    void TearDown() override {
        if (HasFailure() && sim_) {
            // What the modem and the monitor saw, for a failure that does not repeat at will.
            for (const ModemLogEntry& e : sim_->log())
                std::fprintf(stderr, "modem %10.1f %-5s %s\n", e.ms, qPrintable(e.dir), qPrintable(e.text));
            for (const QString& line : monitor_.copy(monitor_.lines))
                std::fprintf(stderr, "monitor line %s\n", qPrintable(line));
        }
        manager_.reset();
        dialler_.reset();
        sim_.reset();
        platform::setTickClock(nullptr);
        ProgramDirTest::TearDown();
    }

    // A fresh modem on a fresh line (a modem that kept a call goes on with it).
    void startModem() {
        sim_.reset();
        sim_ = std::make_unique<ModemSimProcess>(
            fixture(), std::vector<std::pair<QString, QByteArray>>{{"net.json", networkJson()}});
        ASSERT_TRUE(sim_->ok()) << sim_->error().toStdString();
        foundation::settings::WriteIniString("COMSETTINGS", "Com", sim_->ptyPath());
    }

    static QByteArray networkJson() { return logger::protocol::testing::kLoggerNetwork; }

    static QByteArray fixture() {
        return QJsonDocument(
                   QJsonObject{{"guardMs", 30},
                               {"commands", QJsonObject{{"ATZ1", "NO CARRIER"},
                                                        {"ATE0V1S1", "NO CARRIER"},
                                                        {"ATZ2", "ERROR"},
                                                        {"ATH9", "silent"},
                                                        {"ATH8", "ERROR"},
                                                        {"ATE0V1S2", "ERROR"}}},
                               {"numbers",
                                QJsonObject{
                                    {kConnectNumber, connectTo()},
                                    {kOtherConnectNumber, connectTo()},
                                    {kLetterNumber, connectTo()},
                                    {"0816", QJsonObject{{"outcome", "busy"}, {"delayMs", 20}}},
                                    {"0817", QJsonObject{{"outcome", "noCarrier"}, {"delayMs", 20}}},
                                    {"0818", QJsonObject{{"outcome", "noDialtone"}, {"delayMs", 20}}},
                                    {"0819", QJsonObject{{"outcome", "delayed"}, {"delayMs", 20}}},
                                    {"0820", QJsonObject{{"outcome", "none"}}},
                                }}})
            .toJson();
    }
    static QJsonObject connectTo() {
        return {{"outcome", "connect"}, {"rate", 19200}, {"delayMs", 30}, {"network", "net.json"}};
    }

    static void useModem(const QString& name) {
        foundation::settings::WriteIniString("CURRENTMODEM", "MODEM", name);
    }

    // Opens the serial connection with this number; the error report, empty when it opened.
    QString open(const QString& number) {
        bool created = false;
        handle_ = manager_->AddStandardSerial(created);
        manager_->SetNewPhoneNumber(number);
        manager_->SetSingleOpen(handle_, true);
        return manager_->lastErrorText();
    }
    void close() {
        bool removed = false;
        manager_->SetSingleOpen(handle_, false);
        manager_->DeleteMe(handle_, removed);
    }
    std::shared_ptr<TBasisConnection> connection() const { return manager_->GetConnectionClass(handle_); }

    testsupport::IdleTickClock shortTicks_{std::chrono::milliseconds(5)};
    std::unique_ptr<ModemSimProcess> sim_;
    Monitor monitor_;
    std::unique_ptr<TModemDialler> dialler_;
    std::unique_ptr<TConnectionManager> manager_;
    std::int32_t handle_ = -1;
};

}  // namespace modemtest
