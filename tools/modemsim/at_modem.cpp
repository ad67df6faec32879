/*
 * Plays the modem as a state machine driven by received bytes and the time passed in with them.
 * Fixture::load turns a JSON file into reply words, fixed answers and number outcomes. Depending
 * on the mode, receive hands a byte to the command line, to the call's simulator, or lets it abort
 * a dial. Replies, echo and simulator data gather in out_ until takeDue hands them over; takeDue
 * also ends dials and completes the escape, so the caller must call it by the time nextEventUs
 * gives.
 */
#include "modemsim/at_modem.h"

#include "ixonsim/json_file.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace modemsim {

namespace {

const QMap<QString, QString> kDefaultReplies = {{"ok", "OK"},
                                                {"connect", "CONNECT"},
                                                {"busy", "BUSY"},
                                                {"noCarrier", "NO CARRIER"},
                                                {"noDialtone", "NO DIALTONE"},
                                                {"error", "ERROR"},
                                                {"ring", "RING"},
                                                {"delayed", "DELAYED"}};

const QMap<QString, NumberOutcome::Kind> kOutcomes = {{"connect", NumberOutcome::Kind::Connect},
                                                      {"busy", NumberOutcome::Kind::Busy},
                                                      {"noCarrier", NumberOutcome::Kind::NoCarrier},
                                                      {"noDialtone", NumberOutcome::Kind::NoDialtone},
                                                      {"delayed", NumberOutcome::Kind::Delayed},
                                                      {"error", NumberOutcome::Kind::Error},
                                                      {"none", NumberOutcome::Kind::None}};

}  // namespace

// A section that is missing or not an object reads as empty. An unreadable file, an unknown
// outcome or a connect number whose network does not load fails the whole fixture. error is
// written without a check here, so it must not be null.
std::optional<Fixture> Fixture::load(const QString& path, QString* error) {
    const std::optional<QJsonObject> root = ixonsim::readJsonObject(path, error);
    if (!root)
        return std::nullopt;
    Fixture f;
    f.replies = kDefaultReplies;
    const QJsonObject replies = root->value("replies").toObject();
    for (auto it = replies.begin(); it != replies.end(); ++it)
        f.replies[it.key()] = it.value().toString();
    const QJsonObject commands = root->value("commands").toObject();
    // Keys are stored in upper case because command() looks the line up that way: an entry "atz7"
    // answers "ATZ7" and "atz7" alike.
    for (auto it = commands.begin(); it != commands.end(); ++it)
        f.commands[it.key().toUpper()] = it.value().toString();
    if (root->contains("guardMs"))
        f.guardUs = std::int64_t(root->value("guardMs").toDouble() * 1000);
    const QDir folder = QFileInfo(path).absoluteDir();
    const QJsonObject numbers = root->value("numbers").toObject();
    for (auto it = numbers.begin(); it != numbers.end(); ++it) {
        const QJsonObject n = it.value().toObject();
        NumberOutcome o;
        const QString kind = n.value("outcome").toString("none");
        if (!kOutcomes.contains(kind)) {
            *error = QString("%1: unknown outcome %2").arg(path, kind);
            return std::nullopt;
        }
        o.kind = kOutcomes.value(kind);
        o.rate = n.value("rate").toInt(9600);
        o.delayUs = std::int64_t(n.value("delayMs").toDouble(50) * 1000);
        // takeDue dereferences the network of a Connect outcome unchecked, so its presence has to
        // be ensured here.
        if (o.kind == NumberOutcome::Kind::Connect) {
            o.network = ixonsim::Network::load(folder.filePath(n.value("network").toString()), error);
            if (!o.network)
                return std::nullopt;
        }
        // command() strips outer spaces and one leading T or P before its lookup, so the key has
        // to be the bare number, such as "0815".
        f.numbers.insert(it.key(), std::move(o));
    }
    return f;
}

AtModem::AtModem(Fixture fixture, Log log) : fixture_(std::move(fixture)), log_(std::move(log)) {}

AtModem::~AtModem() = default;

void AtModem::word(const QString& text, std::int64_t nowUs) {
    out_ += "\r\n" + text.toLatin1() + "\r\n";
    log_("tx", text, nowUs);
}

void AtModem::reply(const QString& key, std::int64_t nowUs, const QString& suffix) {
    word(fixture_.replies.value(key) + suffix, nowUs);
}

// Goes byte by byte because one byte can change the mode for the rest of the chunk. If "XATH\r"
// arrives while dialling, X aborts the dial and "ATH\r" is then read as a command.
void AtModem::receive(QByteArrayView bytes, std::int64_t nowUs) {
    for (const char byte : bytes) {
        switch (mode_) {
            case Mode::Dialling:
                // Any byte stops the dial; it is not taken as a command.
                log_("event", "dial aborted", nowUs);
                mode_ = Mode::Command;
                reply("noCarrier", nowUs);
                break;
            case Mode::Data:
                // A byte that comes after the guard time has passed behind "+++" finds the modem
                // already in command mode, however late this loop got round to noticing the escape.
                if (escapeDue(nowUs)) {
                    escape(nowUs);
                    commandByte(byte, nowUs);
                } else {
                    dataBytes(QByteArrayView(&byte, 1), nowUs);
                }
                break;
            case Mode::Command:
            case Mode::OnlineCommand:
                commandByte(byte, nowUs);
                break;
        }
    }
}

// The echo is queued before the line is acted on, so it comes out ahead of the reply, and an ATE0
// line is itself still echoed. Past 256 bytes a line is echoed but no longer stored.
void AtModem::commandByte(char byte, std::int64_t nowUs) {
    if (echo_)
        out_ += byte;
    if (byte == '\r') {
        // Like a real modem, it looks for "AT" and ignores whatever came before (telegrams of a line
        // that was hung up from the far end, for one).
        const qsizetype at = line_.toUpper().indexOf("AT");
        const QString line = at < 0 ? QString() : QString::fromLatin1(line_.mid(at)).trimmed();
        line_.clear();
        command(line, nowUs);
    } else if (byte != '\n' && line_.size() < 256) {
        line_ += byte;
    }
}

// Tries muting, then the fixture's fixed answers, then the parser, and the first that applies ends
// the line. A muted ATD therefore does not dial, and an ATH listed in the fixture answers without
// hanging up.
void AtModem::command(const QString& line, std::int64_t nowUs) {
    if (line.isEmpty())
        return;  // not a command: a real modem ignores it as well
    log_("rx", line, nowUs);
    if (muteNext_ || mute_) {
        muteNext_ = false;
        log_("event", "no reply", nowUs);
        return;
    }
    const QString upper = line.toUpper();
    if (fixture_.commands.contains(upper)) {
        const QString answer = fixture_.commands.value(upper);
        if (answer != "silent")
            word(answer, nowUs);
        return;
    }
    // The commands of the line as a modem parses them: a letter, or a prefix ("&", "%", "\\") and
    // a letter, then its number; "S" registers take "=value" or "?"; an extended "+" command runs to
    // ";"; "D" takes the rest of the line as the number.
    const qsizetype size = upper.size();
    const auto skipDigits = [&](qsizetype& i) {
        const qsizetype from = i;
        while (i < size && upper.at(i).isDigit())
            ++i;
        return upper.mid(from, i - from);
    };
    // Starts behind "AT", which commandByte guarantees. "AT&C1S0=0" is read as "&C" with 1, then
    // "S" with 0 and its "=0", and gets one OK for the whole line.
    for (qsizetype i = 2; i < size;) {
        const QChar c = upper.at(i++);
        if (c == ' ')
            continue;
        if (c == '+') {
            while (i < size && upper.at(i) != ';')
                ++i;
            ++i;
            continue;
        }
        QString name(c);
        if ((c == '&' || c == '%' || c == '\\') && i < size)
            name += upper.at(i++);
        if (name == "D") {
            // A kept call has to be hung up first. An H earlier on the same line does that, so
            // "ATHDT0815" dials.
            if (mode_ == Mode::OnlineCommand) {
                reply("error", nowUs);
                return;
            }
            QString number = upper.mid(i).trimmed();
            if (number.startsWith('T') || number.startsWith('P'))
                number = number.mid(1);
            dialled_ = number.trimmed();
            mode_ = Mode::Dialling;
            // A number the fixture does not list yields the default outcome, Kind::None after 50
            // ms. The result word is sent later, by takeDue or by receive if a byte aborts the
            // dial.
            const NumberOutcome o = fixture_.numbers.value(dialled_);
            dialDueUs_ = nowUs + o.delayUs;
            log_("event", "dial " + dialled_, nowUs);
            return;
        }
        const QString value = skipDigits(i);
        if (name == "S" && i < size && upper.at(i) == '=') {
            ++i;
            skipDigits(i);
        } else if (name == "S" && i < size && upper.at(i) == '?') {
            ++i;
        }
        if (name == "H") {
            if (mode_ == Mode::OnlineCommand)
                hangUp(nowUs);
        } else if (name == "O" && mode_ == Mode::OnlineCommand) {
            // sim_ is set here, because OnlineCommand is entered from Data mode alone and hangUp
            // clears both together. The guard time before "+++" is counted afresh from this
            // moment.
            mode_ = Mode::Data;
            lastDataUs_ = nowUs;
            reply("connect", nowUs, QString(" %1").arg(sim_->options().baud));
            return;
        } else if (name == "Z") {
            echo_ = true;
        } else if (name == "E") {
            echo_ = value.toInt() != 0;  // "E" alone is E0
        }
    }
    reply("ok", nowUs);
}

// Sends no word itself: an H command goes on to OK, an injected hangup adds NO CARRIER. Destroying
// the simulator discards the answers it still held, and clearing silent_ lets the next call start
// with a live line.
void AtModem::hangUp(std::int64_t nowUs) {
    sim_.reset();
    silent_ = false;
    pluses_ = 0;
    mode_ = Mode::Command;
    log_("event", "hung up", nowUs);
}

void AtModem::flushPluses(std::int64_t nowUs) {
    if (pluses_ > 0 && sim_ && !silent_)
        sim_->receive(QByteArray(pluses_, '+'), nowUs);
    pluses_ = 0;
}

// Expects exactly one byte. With a guard of 500 ms, a plus after 600 ms of quiet is held, and so
// are two more, each within 500 ms of the one before. An "x" 100 ms later, or a fourth plus, first
// releases the three as data and then follows them, which keeps the order of the bytes.
void AtModem::dataBytes(QByteArrayView bytes, std::int64_t nowUs) {
    const char byte = bytes.front();
    // "+++" counts as the escape only with the guard time of silence before it; within it the
    // pluses are held back until it is clear what they are.
    const bool plusOfEscape =
        byte == '+' && ((pluses_ == 0 && nowUs - lastDataUs_ >= fixture_.guardUs) ||
                        (pluses_ > 0 && pluses_ < 3 && nowUs - lastPlusUs_ < fixture_.guardUs));
    if (plusOfEscape) {
        ++pluses_;
        lastPlusUs_ = nowUs;
        lastDataUs_ = nowUs;
        return;
    }
    flushPluses(nowUs);
    lastDataUs_ = nowUs;
    if (sim_ && !silent_)
        sim_->receive(bytes, nowUs);
}

// Both receive and takeDue ask this, so the escape is judged by the same rule whether a byte or
// the timer notices it first.
bool AtModem::escapeDue(std::int64_t nowUs) const {
    return mode_ == Mode::Data && pluses_ == 3 && nowUs - lastPlusUs_ >= fixture_.guardUs;
}

void AtModem::escape(std::int64_t nowUs) {
    pluses_ = 0;
    mode_ = Mode::OnlineCommand;
    log_("event", "escape", nowUs);
    reply("ok", nowUs);
}

// The order matters: a finished dial queues CONNECT before any data of the call, and a completed
// escape holds back data due in the same round.
QByteArray AtModem::takeDue(std::int64_t nowUs) {
    if (mode_ == Mode::Dialling && nowUs >= dialDueUs_) {
        const NumberOutcome o = fixture_.numbers.value(dialled_);
        using Kind = NumberOutcome::Kind;
        switch (o.kind) {
            case Kind::Connect: {
                ixonsim::Options options;
                options.baud = o.rate;
                options.keepLog = false;
                sim_ = std::make_unique<ixonsim::Simulator>(*o.network, options);
                mode_ = Mode::Data;
                lastDataUs_ = nowUs;
                reply("connect", nowUs, QString(" %1").arg(o.rate));
                break;
            }
            case Kind::Busy:
                mode_ = Mode::Command;
                reply("busy", nowUs);
                break;
            case Kind::NoCarrier:
                mode_ = Mode::Command;
                reply("noCarrier", nowUs);
                break;
            case Kind::NoDialtone:
                mode_ = Mode::Command;
                reply("noDialtone", nowUs);
                break;
            case Kind::Delayed:
                mode_ = Mode::Command;
                reply("delayed", nowUs);
                break;
            case Kind::Error:
                mode_ = Mode::Command;
                reply("error", nowUs);
                break;
            case Kind::None:
                // nextEventUs takes this value to mean that no dial timer runs. The mode stays
                // Dialling, so a received byte still aborts the dial.
                dialDueUs_ = std::numeric_limits<std::int64_t>::max();  // rings for ever
                break;
        }
    }
    if (escapeDue(nowUs))
        escape(nowUs);
    if (sim_) {
        sim_->expireStale(nowUs);
        // The simulator is drained even in online command mode or on a silent line. What falls due
        // then is thrown away, so ATO does not bring a burst of old data.
        const QByteArray data = sim_->takeDue(nowUs);
        if (mode_ == Mode::Data && !silent_)
            out_ += data;
    }
    QByteArray due;
    due.swap(out_);
    return due;
}

// Gives the earliest of the dial, the end of the guard time and the simulator's next byte. Words
// already waiting in out_ are not counted, so takeDue must also be called after receive or inject.
std::optional<std::int64_t> AtModem::nextEventUs() const {
    std::optional<std::int64_t> next;
    auto earliest = [&](std::int64_t t) { next = next ? std::min(*next, t) : t; };
    if (mode_ == Mode::Dialling && dialDueUs_ != std::numeric_limits<std::int64_t>::max())
        earliest(dialDueUs_);
    if (mode_ == Mode::Data && pluses_ == 3)
        earliest(lastPlusUs_ + fixture_.guardUs);
    if (sim_) {
        if (const auto due = sim_->nextDueUs())
            earliest(*due);
    }
    return next;
}

bool AtModem::inject(const QString& what, std::int64_t nowUs) {
    log_("event", "inject " + what, nowUs);
    if (what == "hangup") {
        if (mode_ == Mode::Data || mode_ == Mode::OnlineCommand) {
            hangUp(nowUs);
            reply("noCarrier", nowUs);
        }
    } else if (what == "silent") {
        // Lasts until hangUp and blocks data both ways, though "+++" still works. Set before a
        // call, it holds for that call too.
        silent_ = true;
    } else if (what == "ring") {
        reply("ring", nowUs);
    } else if (what == "mute-next") {
        muteNext_ = true;
    } else if (what == "mute") {
        mute_ = true;
    } else if (what == "unmute") {
        mute_ = false;
    } else {
        return false;
    }
    return true;
}

}  // namespace modemsim
