#pragma once
// The voice alarm job: calls the numbers of its list one after the other over ISDN, plays the wave
// file to the first party that answers (LoopCount times, in A-law blocks of 2048 bytes) and reports
// the number that heard it. Settings live below "...\ZIV-Plugins\VoiceOverIsdn".
//
// Long waits (the answer time-out, 5 s between rounds, 1 s before the playback) run on the tick
// clock the job is given, so tests move or speed it up. The wave file is checked before a number is
// dialled: a file that cannot be opened or is not 16-bit PCM mono 8000 Hz fails the call instead of
// giving a silent or noisy call that counts as heard.
//
// Threads: CallAll runs on the caller's thread (the host's worker, or the main thread for the form's
// test run, whose waits keep events flowing); the call handler's events and the playback run on the
// CAPI thread; the per-call flags are atomics that the waits read.

#include "platform/event_wait.h"
#include "platform/tick_clock.h"
#include "plugins/common/generic_mutex.h"
#include "plugins/common/plugin_registry.h"
#include "plugins/isdn/capi20_handler.h"
#include "plugins/isdn/wave.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace plugins::isdn {

inline constexpr char kVoiceKey[] = "Software\\Varnel\\FM\\ZIV-Plugins\\VoiceOverIsdn";
inline constexpr std::uint32_t kNormalCallClearing = 0x3490;

enum class tEnsSuccess { esRunning, esTesting, esOk, esFailed, esUntested, esDone };
using tEnsTestNotify = std::function<void(int testNow, tEnsSuccess state)>;

// Number list entries: "<number>[,<state>]", state 1 being called, 2 answered, 3 failed, 4 untested.
QString numberPartOf(const QString& entry);
int entryStateOf(const QString& entry);
// The digits of an entry's number part, in their order.
QByteArray dialDigitsOf(const QString& entry);

class tEnsIsdnWrapper {
public:
    // Loads CAPI (the handler registers at once), reads the settings and creates the mutex (which
    // throws GenericMutexError when it cannot).
    explicit tEnsIsdnWrapper(const platform::TickClock& clock = platform::tickClock(),
                             common::PluginRegistry registry = common::PluginRegistry());
    ~tEnsIsdnWrapper();
    tEnsIsdnWrapper(const tEnsIsdnWrapper&) = delete;
    tEnsIsdnWrapper& operator=(const tEnsIsdnWrapper&) = delete;

    // Properties.
    QString waveFile;
    bool CapiPresent() const { return capiPresent_; }
    bool CheckedEnabled = false;
    bool TestedAndRunning = false;
    QStringList NumberList;
    int TimeOutTime = 30;
    tEnsTestNotify ensTestnotify;
    int LoopCount = 1;
    int DialCount = 1;
    QString SuccessNumber() const { return successNumber_; }
    bool Anlage = false;
    QString DialPrefix = QStringLiteral("0");

    bool CallAll();
    bool TestCall(const QStringList& numbers, const QString& wave);
    void LoadSettings();
    bool SaveSettings();
    void LockIsdn();
    void UnlockIsdn();

    // Configured and able to run: CAPI loaded, enabled, at least one number, a usable wave file.
    bool isReady() const;
    // Why the wave file cannot be played (WaveRefusal::None when it can).
    WaveRefusal waveProblem() const;

    TCapi20Handler& handler() { return *handler_; }
    const common::PluginRegistry& registry() const { return registry_; }

private:
    bool CallNumber(const QString& entry);
    void CapiError(std::uint32_t command, std::uint32_t errorNumber);
    void Disconnected(std::uint32_t reason);
    void BConnected(std::uint32_t ncci);
    void PlayWave(std::uint32_t ncci, const QString& file);
    void notify(int index, tEnsSuccess state);

    const platform::TickClock& clock_;
    common::PluginRegistry registry_;
    std::unique_ptr<TCapi20Handler> handler_;
    std::unique_ptr<common::TGenericMutex> mutex_;
    bool capiPresent_ = false;
    QString successNumber_;
    QString playFile_;  // the wave file of the call under way
    bool testMode_ = false;
    std::atomic<bool> done_{false}, playing_{false}, played_{false}, failed_{false}, cleared_{false};
    // A block the line refused while the message played, and whether the network then cleared normally.
    std::atomic<bool> dataRefused_{false}, clearedNormally_{false};
    platform::WaitPoint changed_;
};

}  // namespace plugins::isdn
