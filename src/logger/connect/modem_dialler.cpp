#include "logger/connect/modem_dialler.h"

#include <QScopeGuard>

#include <span>

#include "foundation/settings/accessors.h"
#include "logger/connect/at_text.h"
#include "logger/connect/connection_errors.h"
#include "logger/connect/modem_database.h"
#include "logger/connect/modem_texts.h"
#include "logger/logger_settings.h"
#include "platform/event_wait.h"
#include "platform/tick_clock.h"

namespace logger::connect {

struct TModemDialler::Line {
    // The entry in use; written by the dialling thread, read by the reply handlers.
    mutable std::mutex lock;
    ModemEntry entry;
    ModemMonitorHooks monitor;

    std::atomic<bool> noCarrierEvent{false};  // the modem reported no carrier or no dial tone
    std::atomic<bool> connected{false};
    std::atomic<bool> dialling{false};
    std::atomic<bool> succeeded{false};  // the last command was answered with OK
    std::atomic<bool> failed{false};     // ... with an error
    std::atomic<bool> delayedText{false};
    std::atomic<bool> noCarrierText{false};
    std::atomic<bool> initialised{false};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> userCancelled{false};
    // Connect, busy, error and dial events count only from a dial's start to the hang-up.
    std::atomic<bool> dialEvents{false};
    platform::WaitPoint changed;

    // I/O thread only.
    ReplyLineCollector replies;
    ReplyLineCollector data;

    ModemEntry currentEntry() const {
        std::lock_guard l(lock);
        return entry;
    }
    // Forgets the answer to the previous command, a no-carrier reply among them: one that came late
    // must not pass for the answer to the next command.
    void clearResult() {
        succeeded = false;
        failed = false;
        noCarrierText = false;
    }
};

namespace {

[[noreturn]] void fail(ConnectText text) {
    throw eModemConnectError(connectText(text));
}

std::span<const std::uint8_t> bytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

// Sends a command text with its pauses. beforeLastPiece runs just before the last piece goes out:
// there the result of the previous command is forgotten, so that a reply to an earlier piece ("+++" of a
// hang-up) does not pass for the answer to the command. False when the port took fewer bytes.
bool sendText(TBasisConnection& connection, const QString& text,
              const std::function<void()>& beforeLastPiece) {
    const std::vector<CommandPiece> pieces = commandPieces(text);
    bool complete = true;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const CommandPiece& piece = pieces[i];
        if (piece.pause) {
            platform::waitTicks(kPauseTicks);
            continue;
        }
        if (i + 1 == pieces.size() && beforeLastPiece)
            beforeLastPiece();
        complete = connection.PutBlockToPort(bytesOf(piece.bytes)) == piece.bytes.size() && complete;
    }
    return complete;
}

enum class CommandResult { Ok, Failed, NoCarrier, NoAnswer };

}  // namespace

TModemDialler::TModemDialler(MonitorFactory monitorFactory) : monitorFactory_(std::move(monitorFactory)) {}

TModemDialler::~TModemDialler() = default;

void TModemDialler::install(ConnectionServices& services) {
    services.connectModem = [this](TBasisConnection& c) { ConnectModem(c); };
    services.disconnectModem = [this](TBasisConnection& c) { DisconnectModem(c); };
    services.detectNoCarrier = [this](TBasisConnection& c, const QString& text) {
        return detectNoCarrier(c, text);
    };
}

std::optional<ModemEntry> TModemDialler::CanUseModem() {
    try {
        const QString name = foundation::settings::readCurrentModem();
        if (name.isEmpty())
            return std::nullopt;
        return loadModemEntry(TModemDatabase::defaultFile(), name);
    } catch (...) {  // an unreadable entry means: no modem commands
        return std::nullopt;
    }
}

std::shared_ptr<TModemDialler::Line> TModemDialler::lineOf(const TBasisConnection& connection) const {
    std::lock_guard l(lock_);
    const auto it = lines_.find(connection.GetConnectionHandle());
    return it == lines_.end() ? nullptr : it->second;
}

std::shared_ptr<TModemDialler::Line> TModemDialler::attach(TBasisConnection& connection) {
    if (std::shared_ptr<Line> existing = lineOf(connection))
        return existing;
    auto line = std::make_shared<Line>();
    if (monitorFactory_)
        line->monitor = monitorFactory_(connection, [this, &connection] { CancelModemConnect(connection); });
    {
        std::lock_guard l(lock_);
        lines_[connection.GetConnectionHandle()] = line;
    }
    connection.setModemObservers(line->monitor.observers);
    connection.setOnConnectPhaseChar([line](TBasisConnection& c, std::uint8_t byte) {
        if (const std::optional<QString> text = line->replies.feed(byte))
            replyLine(c, *line, *text);
    });
    connection.setOnModemData([line](TBasisConnection& c, std::uint8_t byte) {
        if (const std::optional<QString> text = line->data.feed(byte))
            dataLine(c, *line, *text);
    });
    return line;
}

void TModemDialler::release(TBasisConnection& connection, const std::shared_ptr<Line>& line) {
    // Once the slots are cleared no reply handler runs any more (connection.h), so the monitor can go.
    connection.setOnConnectPhaseChar({});
    connection.setOnModemData({});
    connection.setModemObservers({});
    {
        std::lock_guard l(lock_);
        lines_.erase(connection.GetConnectionHandle());
    }
    if (line->monitor.close)
        line->monitor.close();
}

// A reply line in the connect phase (I/O thread).
void TModemDialler::replyLine(TBasisConnection& connection, Line& line, const QString& text) {
    if (text.isEmpty())
        return;
    if (line.monitor.line)
        line.monitor.line(text);
    if (text.contains(QLatin1String("DELAYED")))
        line.delayedText = true;
    if (text.contains(QLatin1String("NO CARRIER")))
        line.noCarrierText = true;
    const TBasisConnection::ModemObservers observers = connection.modemObservers();
    switch (classifyReply(line.currentEntry(), text)) {
        case ModemReply::Ok:
            line.succeeded = true;
            break;
        case ModemReply::Error:
            line.failed = true;
            if (line.dialEvents && line.dialling)
                line.cancelled = true;  // the modem's error ends the dial
            break;
        case ModemReply::Busy:
            if (line.dialEvents && line.dialling)
                line.cancelled = true;
            break;
        case ModemReply::Connect:
            if (line.dialEvents) {
                line.connected = true;
                if (observers.modemConnected)
                    observers.modemConnected(connection);
            }
            break;
        case ModemReply::NoCarrier:
        case ModemReply::NoDialTone:
            if (!line.dialling)
                line.failed = true;  // the answer to a command
            line.connected = false;
            line.noCarrierEvent = true;
            break;
        case ModemReply::Voice:
        case ModemReply::Ring:
            if (observers.modemEvent)
                observers.modemEvent(text);
            break;
        case ModemReply::None:
            break;
    }
    line.changed.wake();
}

// A line within the data of a connected line (I/O thread): only the modem's own replies count.
void TModemDialler::dataLine(TBasisConnection&, Line& line, const QString& text) {
    const ModemReply reply = findReply(line.currentEntry(), text);
    if (reply == ModemReply::None)
        return;
    if (line.monitor.line)
        line.monitor.line(text);
    if (reply == ModemReply::NoCarrier || reply == ModemReply::NoDialTone) {
        line.connected = false;
        line.noCarrierEvent = true;
        line.changed.wake();
    }
}

void TModemDialler::ConnectModem(TBasisConnection& connection) {
    const std::optional<ModemEntry> entry = CanUseModem();
    if (!entry)
        return;
    // Checked before anything goes to the modem: the number becomes part of the dial command.
    if (!isDialableNumber(connection.number()))
        fail(kTextModemNumberRefused);
    const std::shared_ptr<Line> line = attach(connection);
    {
        std::lock_guard l(line->lock);
        line->entry = *entry;
    }
    line->noCarrierEvent = false;
    line->connected = false;
    line->dialling = false;
    line->dialEvents = true;
    line->clearResult();
    line->noCarrierText = false;
    line->delayedText = false;
    if (!line->initialised)
        initialise(connection, *line);
    else
        line->failed = false;
    if (connection.number().isEmpty())
        return;  // ready, not dialled
    dial(connection, *line);
}

void TModemDialler::initialise(TBasisConnection& connection, Line& line) {
    const ModemEntry entry = line.currentEntry();
    auto command = [&](const QString& text) {
        platform::waitTicks(kSettleTicks);
        if (text.isEmpty())
            return CommandResult::Ok;  // nothing to send
        if (!sendText(connection, text, [&] { line.clearResult(); }))
            return CommandResult::NoAnswer;
        const platform::TickTimer timer(kCommandTicks);
        platform::waitFor(
            line.changed, [&] { return line.succeeded || line.failed || line.noCarrierText; },
            platform::Deadline::at(timer));
        if (line.noCarrierText)
            return CommandResult::NoCarrier;
        if (line.failed)
            return CommandResult::Failed;
        return line.succeeded ? CommandResult::Ok : CommandResult::NoAnswer;
    };
    connection.FlushInBuffer();
    connection.FlushOutBuffer();
    const CommandResult init = command(entry.initialise);
    if (init == CommandResult::NoCarrier || init == CommandResult::NoAnswer)
        fail(kTextModemInitFailed);
    if (init == CommandResult::Failed)
        fail(kTextModemInitRejected);
    line.clearResult();
    const CommandResult configure = command(entry.configure);
    if (configure == CommandResult::NoCarrier || configure == CommandResult::NoAnswer)
        fail(kTextModemConfigureFailed);
    line.initialised = true;
    if (configure == CommandResult::Failed)
        fail(kTextModemConfigureRejected);
}

void TModemDialler::dial(TBasisConnection& connection, Line& line) {
    const ModemEntry entry = line.currentEntry();
    const TBasisConnection::ModemObservers observers = connection.modemObservers();
    if (observers.dialStarted)
        observers.dialStarted(connection);
    const auto ended = qScopeGuard([&] {
        line.dialling = false;
        if (observers.dialEnded)
            observers.dialEnded(connection);
    });
    // A modem that reported no carrier or no dial tone while it was set up cannot dial.
    if (line.noCarrierEvent)
        fail(kTextModemNoConnection);
    line.dialling = true;
    line.cancelled = false;
    line.userCancelled = false;
    platform::waitTicks(kSettleTicks);
    sendText(connection, entry.dial + connection.number() + entry.dialSuffix, {});

    auto over = [&] {
        return line.connected || line.noCarrierEvent || line.cancelled || line.noCarrierText ||
               line.delayedText;
    };
    bool timedOut = true;
    for (int remaining = entry.dialTimeoutSeconds; remaining > 0; --remaining) {
        if (observers.dialCount)
            observers.dialCount(remaining);
        const platform::TickTimer second(platform::secondsToTicks(1));
        if (platform::waitFor(line.changed, over, platform::Deadline::at(second))) {
            timedOut = false;
            break;
        }
    }
    // What the modem said up to here ends the dial; its answer to the byte below ("NO CARRIER" to a
    // dial broken off) must not turn a cancel or a time-out into a refused call.
    const bool delayed = line.delayedText;
    const bool noCarrierText = line.noCarrierText;
    const bool noCarrierEvent = line.noCarrierEvent;
    if ((line.userCancelled || timedOut) && !line.connected) {
        // The modem is still dialling: any byte stops it, so that it does not go on ringing (and
        // perhaps connect) after the dial was given up.
        sendText(connection, entry.cancelDial, {});
    }
    if (delayed)
        fail(kTextModemDelayed);
    if (noCarrierText)
        fail(kTextModemNoCarrier);
    line.dialling = false;
    if (line.cancelled)
        fail(kTextModemDialCancelled);
    if (noCarrierEvent || timedOut)
        fail(kTextModemNoConnection);
    if (line.connected)
        platform::waitTicks(kSettleTicks);
}

void TModemDialler::DisconnectModem(TBasisConnection& connection) {
    const std::shared_ptr<Line> line = lineOf(connection);
    if (!line)
        return;
    // From here on the modem's replies come to the dialogue, whoever hangs up.
    connection.setInConnectPhase(true);
    const bool closing = connection.isClosing();
    const auto releaseOnClose = qScopeGuard([&] {
        if (closing)
            release(connection, line);
    });
    if (!line->connected)
        return;
    line->clearResult();
    line->dialEvents = false;
    try {
        connection.FlushInBuffer();
        connection.FlushOutBuffer();
        if (!sendText(connection, line->currentEntry().hangUp, [&] { line->clearResult(); }))
            throw eModemDisconnectError(connectText(kTextModemHangUpFailed));
        const platform::TickTimer timer(kHangUpTicks);
        platform::waitFor(
            line->changed, [&] { return line->succeeded || line->failed; }, platform::Deadline::at(timer));
        // A modem that did not confirm the hang-up (no reply, ERROR, or the escape to command mode was
        // refused, so the command went down the line) may still hold the call: that is a failed
        // hang-up, and the line counts as connected still. NO CARRIER says the call is gone.
        if (!line->succeeded && line->connected)
            throw eModemDisconnectError(connectText(kTextModemHangUpFailed));
        const TBasisConnection::ModemObservers observers = connection.modemObservers();
        if (observers.modemDisconnected)
            observers.modemDisconnected(connection);
    } catch (const eModemDisconnectError&) {
        throw;
    } catch (...) {
        throw eModemDisconnectError(connectText(kTextModemHangUpFailed));
    }
    line->connected = false;
}

void TModemDialler::CancelModemConnect(TBasisConnection& connection) {
    const std::shared_ptr<Line> line = lineOf(connection);
    if (!line)
        return;
    line->userCancelled = line->dialling.load();
    line->cancelled = true;
    line->changed.wake();
}

bool TModemDialler::detectNoCarrier(const TBasisConnection& connection, const QString& text) const {
    const std::shared_ptr<Line> line = lineOf(connection);
    if (!line)
        return false;
    const QString noCarrier = line->currentEntry().noCarrierReply;
    return !noCarrier.isEmpty() && text.contains(noCarrier);
}

bool TModemDialler::modemConnected(const TBasisConnection& connection) const {
    const std::shared_ptr<Line> line = lineOf(connection);
    return line && line->connected;
}

bool TModemDialler::modemInitialised(const TBasisConnection& connection) const {
    const std::shared_ptr<Line> line = lineOf(connection);
    return line && line->initialised;
}

bool TModemDialler::dialling(const TBasisConnection& connection) const {
    const std::shared_ptr<Line> line = lineOf(connection);
    return line && line->dialling;
}

}  // namespace logger::connect
