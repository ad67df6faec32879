#pragma once
// Fixture of the connection tests: a program folder of its own (settings), a connection manager with
// recording services, a scratch folder for the rig, and a small receiving engine that collects what
// the active connection receives, as the protocol engine does.

#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "foundation/app/user_messages.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "logger/connect/connection_errors.h"
#include "logger/connect/connection_manager.h"
#include "logger/connect/exchange_gate.h"
#include "platform/event_wait.h"
#include "platform/qt_test_app.h"
#include "support/pty_rig.h"
#include "support/tcp_rig.h"

namespace connecttest {

using namespace logger::connect;

inline QByteArray allByteValues(int repeats) {
    QByteArray bytes;
    for (int r = 0; r < repeats; ++r) {
        for (int b = 0; b < 256; ++b)
            bytes.append(char(b));
    }
    return bytes;
}

inline std::span<const std::uint8_t> asBytes(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

// Collects the active connection's bytes on the I/O thread, as the protocol engine's receive
// dispatcher does, and runs exchanges one at a time.
class ReceivingEngine {
public:
    explicit ReceivingEngine(TConnectionManager& manager) : manager_(manager) {
        manager_.SetComTriggerAvail([this](TBasisConnection& c, int count) {
            std::lock_guard lock(lock_);
            for (int i = 0; i < count; ++i)
                received_.append(char(c.GetChar()));
            arrived_.wake();
        });
        manager_.SetComTriggerData([this](TBasisConnection& c, std::uint16_t trigger) {
            std::lock_guard lock(lock_);
            const char last = received_.isEmpty() ? 0 : received_.back();
            if (trigger == c.GetCRTrig() && last == '\r')
                ++crTriggers_;
            else if (trigger == c.GetEOFTrig() && last == '\x03')
                ++etxTriggers_;
            else
                ++strayTriggers_;
        });
    }
    ~ReceivingEngine() {
        manager_.SetComTriggerAvail({});
        manager_.SetComTriggerData({});
    }

    // A copy of its own: a shared one would be released on another thread than the I/O thread appends on.
    QByteArray received() const {
        std::lock_guard lock(lock_);
        return QByteArray(received_.constData(), received_.size());
    }
    int crTriggers() const {
        std::lock_guard lock(lock_);
        return crTriggers_;
    }
    int etxTriggers() const {
        std::lock_guard lock(lock_);
        return etxTriggers_;
    }
    int strayTriggers() const {
        std::lock_guard lock(lock_);
        return strayTriggers_;
    }

    // Waits until count bytes have arrived or the ticks have passed.
    bool awaitBytes(int count, std::int64_t ticks = platform::secondsToTicks(10)) {
        const platform::TickTimer timer(ticks);
        return platform::waitFor(
            arrived_, [&] { return received().size() >= count; }, platform::Deadline::at(timer));
    }

    // One exchange: send, then wait for as many bytes back. Empty when the gate refused the turn.
    // onTurn runs when the turn begins, onReply while it still holds the turn.
    std::optional<QByteArray> exchange(const QByteArray& request, const std::function<void()>& onTurn = {},
                                       const std::function<void()>& onReply = {}) {
        ExchangeGate::Turn turn = gate_.enter();
        if (!turn)
            return std::nullopt;
        if (onTurn)
            onTurn();
        {
            std::lock_guard lock(lock_);
            received_.clear();
        }
        manager_.PutBlock(asBytes(request));
        awaitBytes(int(request.size()));
        if (onReply)
            onReply();
        return received();
    }
    ExchangeGate& gate() { return gate_; }

private:
    TConnectionManager& manager_;
    ExchangeGate gate_;
    mutable std::mutex lock_;
    platform::WaitPoint arrived_;
    QByteArray received_;
    int crTriggers_ = 0;
    int etxTriggers_ = 0;
    int strayTriggers_ = 0;
};

class ConnectTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        testsupport::coreApp();
        // The manager's errors reach the user through the program's message channel.
        receiver_.emplace([this](const foundation::app::UserMessage& message) {
            std::lock_guard lock(shownLock_);
            shown_.push_back(message.text);
        });
        makeManager();
    }
    // A manager with the services as they are now.
    void makeManager() {
        engine_.reset();
        manager_.reset();
        manager_ = std::make_unique<TConnectionManager>(services_);
        manager_->setServerResetPort(resetStandIn_.port());
        engine_ = std::make_unique<ReceivingEngine>(*manager_);
    }
    void TearDown() override {
        engine_.reset();
        manager_.reset();
        // A line whose peer went with the test says so from the I/O thread: heard here, not by the
        // next test.
        QCoreApplication::sendPostedEvents();
        receiver_.reset();
        ProgramDirTest::TearDown();
    }

    static void setCom(const std::string& device) {
        foundation::settings::WriteIniString("COMSETTINGS", "Com", QString::fromStdString(device));
    }

    std::vector<QString> shown() {
        std::lock_guard lock(shownLock_);
        return shown_;
    }
    void clearShown() {
        std::lock_guard lock(shownLock_);
        shown_.clear();
    }
    // How often the loss and the return of a line were said.
    int saidLost() { return countShown(connectText(kTextLineLost)); }
    int saidBack() { return countShown(connectText(kTextLineBack)); }
    // The messages that match a catalogue text whose places (%1, %2) may hold anything.
    int countShown(const QString& text) {
        QString pattern = QRegularExpression::escape(text);
        pattern.replace(QRegularExpression(QStringLiteral(R"(\\%\d)")), QStringLiteral(".*"));
        const QRegularExpression match(QRegularExpression::anchoredPattern(pattern));
        std::lock_guard lock(shownLock_);
        return int(std::count_if(shown_.begin(), shown_.end(),
                                 [&](const QString& shown) { return match.match(shown).hasMatch(); }));
    }
    // Waits, keeping events flowing, until done() holds or 10 s have passed; true when it held.
    static bool waitUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            platform::waitUntil(platform::Deadline::after(std::chrono::milliseconds(20)));
        }
        return true;
    }

    // Opens the serial connection on device and makes it the active one.
    std::int32_t openSerial(const std::string& device) {
        setCom(device);
        bool created = false;
        const std::int32_t handle = manager_->AddStandardSerial(created);
        manager_->SetSingleOpen(handle, true);
        manager_->Attach(handle, false);
        return handle;
    }

    std::int32_t openTcp(const QString& entry) {
        bool created = false;
        const std::int32_t handle = manager_->AddTcpIp(entry, created);
        manager_->SetSingleOpen(handle, true);
        manager_->Attach(handle, false);
        return handle;
    }

    rig::ScratchDir scratch_;
    rig::ConnectionCounter resetStandIn_;
    ConnectionServices services_;
    std::mutex shownLock_;
    std::vector<QString> shown_;
    std::optional<foundation::app::ScopedMessageReceiver> receiver_;
    std::unique_ptr<TConnectionManager> manager_;
    std::unique_ptr<ReceivingEngine> engine_;
};

}  // namespace connecttest
