/*
 * Simulates several instruments sharing one serial line. Bus::fromJson builds them from a fixture;
 * receive gathers bytes in pending_ until they match a command of the table, a terminator comes,
 * or expireStale finds the line quiet for too long. command then selects an instrument or answers
 * for the selected one, and queue gives every answer byte the time at which it is due. takeDue
 * hands out the bytes due by then, and nextDueUs tells when the next one follows.
 */
#include "rovorasim/instruments.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringEncoder>

#include <algorithm>

namespace rovorasim {

namespace {

// Commands every instrument knows, besides those of the fixture's command table.
const QStringList kFixedCommands = {"G??", "A1",      "N2", "P04", "P-04", "P11", "P12",    "X",
                                    "t0",  "t4",      "f1", "f5",  "k0",   "k1",  "k2",     "k-2",
                                    "C05", "n??????", "m0", "m1",  "m2",   "m4",  "Z??????"};

bool fits(const QByteArray& text, const QString& pattern, int length) {
    for (int i = 0; i < length; ++i) {
        const QChar p = pattern[i];
        if (p != u'?' && p.toLatin1() != text[i])
            return false;
    }
    return true;
}

// 3725 gives "01:02:05". Hours do not wrap at a day: 90000 gives "25:00:00".
QString hms(std::int32_t seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QStringList stringList(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& e : v.toArray())
        out << e.toString();
    return out;
}

}  // namespace

QJsonObject CommandEntry::toJson() const {
    return {{"t", double(us) / 1000.0}, {"command", command}, {"address", address}, {"answered", answered}};
}

CommandEntry CommandEntry::fromJson(const QJsonObject& o) {
    CommandEntry e;
    e.us = std::int64_t(o.value("t").toDouble() * 1000.0);
    e.command = o.value("command").toString();
    e.address = o.value("address").toInt(-1);
    e.answered = o.value("answered").toBool();
    return e;
}

// A file that cannot be opened gives an empty list, just like an empty log. Blank or half-written
// lines do not parse as an object and are skipped.
std::vector<CommandEntry> readCommandLog(const QString& path) {
    std::vector<CommandEntry> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QJsonDocument d = QJsonDocument::fromJson(line);
        if (d.isObject())
            out.push_back(CommandEntry::fromJson(d.object()));
    }
    return out;
}

QByteArray Bus::toCp850(const QString& text) {
    // The whole code page, from the system's converter (not the program's own table, which this
    // instrument checks); a character the code page lacks goes out as '?', as an instrument prints it.
    QByteArray out;
    for (QChar c : text) {
        QStringEncoder encoder("IBM850");
        const QByteArray byte = encoder.encode(QStringView(&c, 1));
        out += encoder.isValid() && !encoder.hasError() && byte.size() == 1 ? byte : QByteArray("?");
    }
    return out;
}

Bus::Bus(std::vector<Instrument> instruments, QStringList commandTable, Options options)
    : instruments_(std::move(instruments)), table_(kFixedCommands + commandTable), options_(options) {}

std::optional<Bus> Bus::fromJson(const QJsonObject& fixture, Options options, QString* error) {
    const QJsonValue list = fixture.value("instruments");
    if (!list.isArray()) {
        if (error)
            *error = QStringLiteral("the fixture has no \"instruments\" list");
        return std::nullopt;
    }
    std::vector<Instrument> instruments;
    for (const QJsonValue& v : list.toArray()) {
        const QJsonObject o = v.toObject();
        Instrument i;
        // A missing or non-numeric address reads as -1 and is refused too. Two digits are what a G
        // command can carry. If two instruments share an address, instrument() finds the first.
        i.address = o.value("address").toInt(-1);
        if (i.address < 0 || i.address > 99) {
            if (error)
                *error = QStringLiteral("an instrument needs an address 0-99");
            return std::nullopt;
        }
        i.name = o.value("name").toString(QStringLiteral("ROVORA"));
        i.typeLines = stringList(o.value("type"));
        if (o.contains("module")) {
            const QJsonArray range = o.value("module").toArray();
            i.typeLines << QStringLiteral("5590-3 MODUL:   %1 %2")
                               .arg(range.at(0).toInt(), 2, 10, QLatin1Char('0'))
                               .arg(range.at(1).toInt(), 2, 10, QLatin1Char('0'));
        }
        i.cycle = o.value("cycle").toInt(5);
        i.printCycle = o.value("printCycle").toInt(0);
        i.memory = stringList(o.value("memory"));
        const QJsonObject replies = o.value("replies").toObject();
        for (auto it = replies.begin(); it != replies.end(); ++it)
            i.replies[it.key()] = stringList(it.value());
        const QJsonObject raw = o.value("raw").toObject();
        for (auto it = raw.begin(); it != raw.end(); ++it)
            i.raw[it.key()] = toCp850(it.value().toString());
        const QJsonObject late = o.value("late").toObject();
        for (auto it = late.begin(); it != late.end(); ++it)
            i.lateUs[it.key()] = std::int64_t(it.value().toDouble() * 1000.0);
        const QJsonObject inTurn = o.value("lateInTurn").toObject();
        for (auto it = inTurn.begin(); it != inTurn.end(); ++it)
            i.lateInTurnUs[it.key()] = std::int64_t(it.value().toDouble() * 1000.0);
        i.silent = o.value("silent").toBool();
        i.silenceAfterLines = o.value("silenceAfterLines").toInt(-1);
        instruments.push_back(i);
    }
    return Bus(std::move(instruments), stringList(fixture.value("commands")), options);
}

Instrument* Bus::instrument(int address) {
    const auto it = std::find_if(instruments_.begin(), instruments_.end(),
                                 [&](const Instrument& i) { return i.address == address; });
    return it == instruments_.end() ? nullptr : &*it;
}

std::vector<QString> Bus::commands() const {
    std::vector<QString> out;
    for (const CommandEntry& e : log_)
        out.push_back(e.command);
    return out;
}

// Scans the whole table, since a command may also be the start of a longer one. With the fixed
// commands "P1" is a Prefix and "P11" Complete; a fixture command "P112" would make "P11"
// CompleteButLonger.
Bus::Match Bus::match(const QByteArray& text) const {
    bool complete = false;
    bool longer = false;
    for (const QString& p : table_) {
        if (p.size() < text.size() || !fits(text, p, int(text.size())))
            continue;
        if (p.size() == text.size())
            complete = true;
        else
            longer = true;
    }
    if (complete)
        return longer ? Match::CompleteButLonger : Match::Complete;
    return longer ? Match::Prefix : Match::None;
}

// A Complete match runs at once, so with the fixed commands "t4X" in one chunk gives two commands.
// Other text waits for more bytes, a terminator or expireStale.
void Bus::receive(QByteArrayView bytes, std::int64_t nowUs) {
    for (char c : bytes) {
        if (c == '\r' || c == '\n') {
            // A terminator the program does not send; taken as the end of a command all the same.
            if (!pending_.isEmpty())
                command(std::exchange(pending_, {}), nowUs);
            continue;
        }
        pending_ += c;
        lastRxUs_ = nowUs;
        if (match(pending_) == Match::Complete)
            command(std::exchange(pending_, {}), nowUs);
    }
}

// Settles a command that could still have grown longer, and text that matches nothing. nextDueUs
// does not report this deadline, so the caller has to call this on its own schedule.
void Bus::expireStale(std::int64_t nowUs) {
    if (!pending_.isEmpty() && nowUs - lastRxUs_ > options_.commandGapUs)
        command(std::exchange(pending_, {}), nowUs);
}

void Bus::command(const QByteArray& text, std::int64_t nowUs) {
    CommandEntry e;
    e.us = nowUs;
    e.command = QString::fromLatin1(text);
    // Every path ends here, so that lateness set for this command does not carry over to the next.
    // The sink gets the entry even when no log is kept.
    auto finish = [&] {
        answerDelayUs_ = 0;
        turnDelayUs_ = 0;
        if (options_.keepLog)
            log_.push_back(e);
        if (sink_)
            sink_(e);
    };
    // Selection comes before the fixture's replies, which therefore cannot override it. An address
    // with no instrument deselects the current one, and later commands go unanswered until another
    // selection succeeds. A silent instrument is selected but gives no reply.
    if (text.size() == 3 && text[0] == 'G' && std::isdigit(uchar(text[1])) && std::isdigit(uchar(text[2]))) {
        const int address = text.mid(1).toInt();
        Instrument* i = instrument(address);
        selected_ = i ? address : -1;
        e.address = selected_;
        if (i && !i->silent) {
            setLateness(*i, e.command);
            answerLines({i->name}, true, nowUs);
            e.answered = true;
        }
        return finish();
    }
    e.address = selected_;
    Instrument* i = instrument(selected_);
    if (!i || i->silent)
        return finish();
    e.answered = true;
    const QString cmd = e.command;
    setLateness(*i, cmd);
    // Fixture answers come first, raw before replies, so they can replace the built-in ones below,
    // even X.
    if (const auto it = i->raw.find(cmd); it != i->raw.end()) {
        queue(it->second, nowUs);
    } else if (const auto r = i->replies.find(cmd); r != i->replies.end()) {
        answerLines(r->second, true, nowUs);
    } else if (cmd == "X") {
        // Drops the part of a memory dump not yet sent and pulls the line's free time back to the
        // last byte left. Otherwise STOP would wait for the end of a dump that is no longer
        // coming.
        out_.erase(std::remove_if(out_.begin(), out_.end(), [](const Out& o) { return o.memory; }),
                   out_.end());
        lineFreeUs_ = out_.empty() ? nowUs : out_.back().dueUs;
        answerLines({QStringLiteral("STOP")}, true, nowUs);
    } else if (cmd == "P04" || cmd == "P-04") {
        QByteArray bytes;
        // With three lines in memory and silenceAfterLines 2, two lines go out and the end byte is
        // left off, so the dump breaks off. A negative value sends the memory whole, with the end
        // byte.
        const int n = i->silenceAfterLines < 0 ? int(i->memory.size())
                                               : std::min<int>(i->silenceAfterLines, int(i->memory.size()));
        for (int k = 0; k < n; ++k)
            bytes += toCp850(i->memory[k]) + '\r';
        if (i->silenceAfterLines < 0)
            bytes += '\x03';
        // Marks the bytes just queued, not those waiting from earlier answers, so that X can
        // remove the dump alone.
        const std::size_t before = out_.size();
        queue(bytes, nowUs);
        for (std::size_t k = before; k < out_.size(); ++k)
            out_[k].memory = true;
    } else if (cmd == "P12") {
        answerLines({QStringLiteral("Messzyklus: ") + hms(i->cycle)}, true, nowUs);
    } else if (cmd == "P11") {
        answerLines({QStringLiteral("Druckzyklus: ") + hms(i->printCycle)}, true, nowUs);
    } else if (cmd == "t0") {
        answerLines(i->typeLines.isEmpty() ? QStringList{i->name} : i->typeLines, true, nowUs);
    } else {
        answerLines({QStringLiteral("OK")}, true, nowUs);
    }
    finish();
}

void Bus::setLateness(const Instrument& i, const QString& command) {
    const auto late = i.lateUs.find(command);
    answerDelayUs_ = late == i.lateUs.end() ? 0 : late->second;
    const auto inTurn = i.lateInTurnUs.find(command);
    turnDelayUs_ = inTurn == i.lateInTurnUs.end() ? 0 : inTurn->second;
}

void Bus::answerLines(const QStringList& lines, bool etx, std::int64_t nowUs) {
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += toCp850(l) + '\r';
    if (etx)
        bytes += '\x03';
    queue(bytes, nowUs);
}

void Bus::queue(const QByteArray& bytes, std::int64_t nowUs) {
    // At 9600 baud and 10 bits a byte takes about 1041.7 us. For a command at 1000 with a
    // turnaround of 500 and a line busy until 9000, an answer delay of 2000 is absorbed and the
    // start is 9000; the same 2000 as turn delay makes it 11000.
    const double byteUs = 1e6 * options_.bitsPerByte / options_.baud;
    // An instrument answers its commands in the order they came: a late answer holds up the ones after it.
    const std::int64_t start =
        std::max(nowUs + options_.turnaroundUs + answerDelayUs_, lineFreeUs_) + turnDelayUs_;
    for (qsizetype k = 0; k < bytes.size(); ++k) {
        const std::int64_t due = start + std::int64_t(double(k + 1) * byteUs) + (k + 1) * options_.slowByteUs;
        out_.push_back({due, bytes[k], false});
    }
    if (!out_.empty())
        lineFreeUs_ = out_.back().dueUs;
}

QByteArray Bus::takeDue(std::int64_t nowUs) {
    QByteArray due;
    // queue starts an answer no earlier than the last byte already queued, so out_ is in order of
    // time and looking at the front is enough.
    while (!out_.empty() && out_.front().dueUs <= nowUs) {
        due += out_.front().byte;
        out_.pop_front();
    }
    return due;
}

std::optional<std::int64_t> Bus::nextDueUs() const {
    if (out_.empty())
        return std::nullopt;
    return out_.front().dueUs;
}

}  // namespace rovorasim
