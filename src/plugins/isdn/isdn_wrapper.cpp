/*
 * Dials a list of telephone numbers over ISDN and plays a wave file to whoever answers. CallAll()
 * walks the list in rounds and holds the ISDN mutex for each call; CallNumber() dials and then
 * waits on a set of flags. The handler's callbacks set those flags and wake changed_, and the one
 * for the B channel connection also does the playback itself. The flags are cleared before each
 * dial, and their combination at the end decides whether the message was heard. Settings are
 * loaded on construction and stored on destruction.
 */
#include "plugins/isdn/isdn_wrapper.h"

#include "plugins/isdn/alaw.h"
#include "plugins/isdn/capi_messages.h"

#include <QFileInfo>

#include <array>

namespace plugins::isdn {
namespace {

constexpr int kBlockSize = 2048;
constexpr int kServiceSpeech = 1;
constexpr std::int64_t kRoundPauseSeconds = 5;
constexpr std::int64_t kPlaybackDelaySeconds = 1;

// Accepts the value as decimal text or as a DWORD. Text that is no unsigned number, such as an
// empty string, falls through to the DWORD read, which gets the same default.
std::uint32_t readNumber(const common::PluginRegistry& r, const QString& key, const char* name,
                         std::uint32_t def) {
    const QString n = QLatin1String(name);
    if (!r.valueExists(key, n)) {
        return def;
    }
    // A number stored as a string is converted.
    bool ok = false;
    const std::uint32_t fromText = r.readString(key, n, QString()).trimmed().toUInt(&ok);
    if (ok) {
        return fromText;
    }
    return r.readDword(key, n, def);
}

}  // namespace

QString numberPartOf(const QString& entry) {
    return entry.section(QLatin1Char(','), 0, 0);
}

// A missing, unreadable or out-of-range state counts as 4: "123,2" gives 2, while "123" and
// "123,9" give 4.
int entryStateOf(const QString& entry) {
    if (!entry.contains(QLatin1Char(','))) {
        return 4;
    }
    bool ok = false;
    const int s = entry.section(QLatin1Char(','), 1, 1).trimmed().toInt(&ok);
    return ok && s >= 1 && s <= 4 ? s : 4;
}

// Keeps only the ASCII digits before the first comma, so "030/12 34,2" becomes "0301234".
QByteArray dialDigitsOf(const QString& entry) {
    QByteArray digits;
    for (const QChar c : numberPartOf(entry)) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += static_cast<char>(c.unicode());
        }
    }
    return digits;
}

tEnsIsdnWrapper::tEnsIsdnWrapper(const platform::TickClock& clock, common::PluginRegistry registry)
    : clock_(clock), registry_(std::move(registry)), handler_(std::make_unique<TCapi20Handler>()) {
    TCapi20Handler& h = *handler_;
    h.B1Protokol = TProtokolB1::TRANS_64K;
    h.B2Protokol = TProtokolB2::BITTRANS;
    h.B3Protokol = TProtokolB3::B3_TRANSPARENT;
    h.SetBDataBlockSize(kBlockSize);
    h.SetBuffers(2);
    h.SetBufferSize(kBlockSize);
    h.AutoBConnect = true;
    h.OnError = [this](std::uint32_t command, std::uint32_t, std::uint32_t n) { CapiError(command, n); };
    h.OnBConnect = [this](std::uint32_t ncci) { BConnected(ncci); };
    h.OnDisconnect = [this](std::uint32_t reason) { Disconnected(reason); };
    h.OnConnect = [] {};
    h.Loaded();
    capiPresent_ = h.libraryLoaded();
    LoadSettings();
    if (!QFileInfo(waveFile).isFile()) {
        waveFile.clear();
        CheckedEnabled = false;
        TestedAndRunning = false;
        SaveSettings();
    }
    mutex_ = std::make_unique<common::TGenericMutex>(QLatin1String(common::kIsdnMutexName));
}

tEnsIsdnWrapper::~tEnsIsdnWrapper() {
    mutex_.reset();
    SaveSettings();
    // Destroyed here rather than with the members, since its callbacks use the flags and changed_,
    // which still exist at this point.
    handler_.reset();
}

void tEnsIsdnWrapper::LoadSettings() {
    const QString key = QLatin1String(kVoiceKey);
    TestedAndRunning = readNumber(registry_, key, "Init", 0) != 0;
    CheckedEnabled = readNumber(registry_, key, "Enabled", 0) != 0;
    waveFile = registry_.readString(key, QStringLiteral("WaveFile"), QString());
    TimeOutTime = static_cast<int>(readNumber(registry_, key, "TimeOut", 30));
    LoopCount = static_cast<int>(readNumber(registry_, key, "LoopCount", 1));
    DialCount = static_cast<int>(readNumber(registry_, key, "DialCount", 1));
    Anlage = readNumber(registry_, key, "Anlage", 0) != 0;
    DialPrefix = registry_.readString(key, QStringLiteral("DialPrefix"), QStringLiteral("0"));
    NumberList = registry_.readList(key, QStringLiteral("Call"));
}

bool tEnsIsdnWrapper::SaveSettings() {
    const QString key = QLatin1String(kVoiceKey);
    bool ok = registry_.writeDword(key, QStringLiteral("Init"), TestedAndRunning ? 1 : 0);
    // The write stands left of && ok, so an earlier failure does not skip the later values.
    ok = registry_.writeDword(key, QStringLiteral("Enabled"), CheckedEnabled ? 1 : 0) && ok;
    ok = registry_.writeString(key, QStringLiteral("WaveFile"), waveFile) && ok;
    ok = registry_.writeDword(key, QStringLiteral("TimeOut"), static_cast<std::uint32_t>(TimeOutTime)) && ok;
    ok = registry_.writeDword(key, QStringLiteral("LoopCount"), static_cast<std::uint32_t>(LoopCount)) && ok;
    ok = registry_.writeDword(key, QStringLiteral("DialCount"), static_cast<std::uint32_t>(DialCount)) && ok;
    ok = registry_.writeDword(key, QStringLiteral("Anlage"), Anlage ? 1 : 0) && ok;
    ok = registry_.writeString(key, QStringLiteral("DialPrefix"), DialPrefix) && ok;
    ok = registry_.writeList(key, QStringLiteral("Call"), NumberList) && ok;
    return ok;
}

WaveRefusal tEnsIsdnWrapper::waveProblem() const {
    TWave wave;
    if (waveFile.isEmpty() || wave.Open(waveFile) != 0) {
        return wave.Refusal() != WaveRefusal::None ? wave.Refusal() : WaveRefusal::CannotOpen;
    }
    return WaveRefusal::None;
}

bool tEnsIsdnWrapper::isReady() const {
    return capiPresent_ && CheckedEnabled && !NumberList.isEmpty() && QFileInfo(waveFile).isFile() &&
           waveProblem() == WaveRefusal::None;
}

void tEnsIsdnWrapper::LockIsdn() {
    mutex_->Get(common::kWaitForever);
}

void tEnsIsdnWrapper::UnlockIsdn() {
    mutex_->Release();
}

void tEnsIsdnWrapper::notify(int index, tEnsSuccess state) {
    if (ensTestnotify) {
        ensTestnotify(index, state);
    }
}

// Returns the outcome of the last call made; outside test mode the first success ends all rounds,
// so true then means a call got through. With 2 numbers, DialCount 3 and no success it makes 6
// calls and 2 pauses.
bool tEnsIsdnWrapper::CallAll() {
    notify(-1, tEnsSuccess::esRunning);
    successNumber_.clear();
    bool result = false;
    struct DoneAtEnd {
        tEnsIsdnWrapper* w;
        ~DoneAtEnd() { w->notify(-1, tEnsSuccess::esDone); }
    } doneAtEnd{this};
    const QStringList numbers = NumberList;
    for (int round = 1; round <= DialCount; ++round) {
        bool stop = false;
        for (int i = 0; i < numbers.size(); ++i) {
            LockIsdn();
            // The lock is held for one number at a time, so others waiting for the line can get it
            // between calls and during the pause; the destructor releases it on break too.
            struct Unlock {
                tEnsIsdnWrapper* w;
                ~Unlock() { w->UnlockIsdn(); }
            } unlock{this};
            notify(i, tEnsSuccess::esTesting);
            result = CallNumber(numbers[i]);
            notify(i, result ? tEnsSuccess::esOk : tEnsSuccess::esFailed);
            if (result && !testMode_) {
                stop = true;
                break;
            }
        }
        if (stop) {
            break;
        }
        if (round < DialCount) {
            const platform::TickTimer pause(clock_, platform::secondsToTicks(kRoundPauseSeconds));
            platform::waitUntil(platform::Deadline::at(pause));
        }
    }
    return result;
}

bool tEnsIsdnWrapper::CallNumber(const QString& entry) {
    QByteArray number = dialDigitsOf(entry);
    if (Anlage) {
        // With the prefix "0" the number 0301234 is dialled as 00301234; the prefix is reduced to
        // its digits as well.
        number = dialDigitsOf(DialPrefix) + number;
    }
    // The file is checked before dialling: an unplayable file fails the call.
    playFile_ = waveFile;
    {
        TWave check;
        if (check.Open(playFile_) != 0) {
            return false;
        }
    }
    // Cleared before the dial, so a clearing that arrives right after the confirmation is not lost.
    done_ = playing_ = played_ = failed_ = cleared_ = dataRefused_ = clearedNormally_ = false;
    if (!handler_->Connect(number, QByteArray(), kServiceSpeech)) {
        return false;
    }
    const platform::TickTimer answer(clock_, platform::secondsToTicks(TimeOutTime));
    for (;;) {
        if (done_ || played_ || failed_) {
            break;
        }
        // Snapshot for the wait below: the start of playback must wake it, because the answer
        // timeout applies only up to then. Once playing, the loop waits without a deadline until
        // an end flag is set.
        const bool wasPlaying = playing_;
        if (!wasPlaying && answer.expired()) {
            break;
        }
        platform::waitFor(
            changed_, [&] { return done_ || played_ || failed_ || playing_ != wasPlaying; },
            wasPlaying ? platform::Deadline::never() : platform::Deadline::at(answer));
    }
    if (dataRefused_ && !cleared_) {
        // The line refused a block before the network's clearing arrived: that clearing decides.
        handler_->waitUntil([this] { return cleared_.load(); },
                            platform::Deadline::after(std::chrono::milliseconds(10000)));
    }
    // A refused block does not spoil the call if the network then cleared normally; if no clearing
    // came within the 10 seconds, clearedNormally_ is still false and the call fails.
    const bool heard = played_ && !failed_ && (!dataRefused_ || clearedNormally_);
    if (heard) {
        successNumber_ = QString::fromLatin1(number);
    }
    // A call the network cleared is let finish its clearing first, so no request of ours meets a
    // call that is already gone (its error would fail the next call).
    if (cleared_) {
        handler_->waitUntil([this] { return handler_->Plci() == -1; },
                            platform::Deadline::after(std::chrono::milliseconds(10000)));
    }
    handler_->Disconnect();
    return heard;
}

void tEnsIsdnWrapper::CapiError(std::uint32_t command, std::uint32_t) {
    // A block refused while the message plays is the peer hanging up in between: whether the message
    // counts as heard is then the clearing's to say, not the refusal's.
    if (command == capi::kDataB3 && playing_) {
        dataRefused_ = true;
    } else if (!played_) {
        // After the message has played, an error no longer turns the call into a failure.
        failed_ = true;
    }
    changed_.wake();
}

void tEnsIsdnWrapper::Disconnected(std::uint32_t reason) {
    // Set before cleared_, because CallNumber() waits for cleared_ and then reads this flag; the
    // other way round it could still see the old false.
    clearedNormally_ = reason == kNormalCallClearing;
    cleared_ = true;
    if (reason != kNormalCallClearing && !played_) {
        failed_ = true;
    }
    changed_.wake();
}

void tEnsIsdnWrapper::BConnected(std::uint32_t ncci) {
    const platform::TickTimer delay(clock_, platform::secondsToTicks(kPlaybackDelaySeconds));
    // The condition is never true, so this is a plain delay of 1 second before the first sound; it
    // still counts against the answer timeout.
    handler_->waitUntil([] { return false; }, platform::Deadline::at(delay));
    playing_ = true;
    changed_.wake();
    for (int i = 0; i < LoopCount && handler_->GetState() == 3; ++i) {
        PlayWave(ncci, playFile_);
    }
    // Set however the loop ended, even if it stopped early because the state was no longer 3;
    // CallNumber() tells the cases apart by the other flags.
    played_ = true;
    done_ = true;
    changed_.wake();
}

void tEnsIsdnWrapper::PlayWave(std::uint32_t ncci, const QString& file) {
    std::array<std::uint8_t, kBlockSize> line{};
    std::array<std::int16_t, kBlockSize * 2> samples{};
    TWave wave;
    if (wave.Open(file) == 0) {
        int frames = 0;
        do {
            frames = wave.ReadFrames(samples.data(), kBlockSize);
            if (frames > 0) {
                for (int i = 0; i < frames; ++i) {
                    line[static_cast<std::size_t>(i)] = LinearToALaw(samples[static_cast<std::size_t>(i)]);
                }
                // Each frame is one A-law byte, so a full block of 2048 lasts 256 ms at 8000 bytes
                // per second.
                handler_->SendData(ncci, line.data(), frames);
            }
        } while (frames > 0 && handler_->GetState() == 3);
        wave.Close();
    }
    // Without this wait played_ could be set, and CallNumber() could disconnect, while blocks are
    // still queued.
    handler_->WaitAllSent(ncci);
}

bool tEnsIsdnWrapper::TestCall(const QStringList& numbers, const QString& wave) {
    if (!capiPresent_) {
        return false;
    }
    const QStringList oldList = NumberList;
    const QString oldWave = waveFile;
    const int oldDialCount = DialCount;
    // Built with the old values before anything is changed, so every way out puts them back. It
    // runs after CallAll() has given its result.
    struct Restore {
        tEnsIsdnWrapper* w;
        QStringList list;
        QString wave;
        int dialCount;
        ~Restore() {
            w->NumberList = list;
            w->waveFile = wave;
            w->DialCount = dialCount;
            w->testMode_ = false;
        }
    } restore{this, oldList, oldWave, oldDialCount};
    NumberList = numbers;
    waveFile = wave;
    DialCount = 1;
    // Test mode keeps CallAll() going after a success, so each number in the list is tried.
    testMode_ = true;
    return CallAll();
}

}  // namespace plugins::isdn
