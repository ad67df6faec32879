/*
 * Holds the unit records of one file in memory and translates between a unit's index, name, code
 * and position by scanning the list from the front, so the first match wins. Changes are made on a
 * copy of the list, and the copy takes the place of the list in memory only after it has been
 * written to the file. If the file could not be read whole, nothing is written at all, because
 * saving would drop the records that were not read.
 */
#include "logger/setup/unit_table.h"

#include "foundation/settings/program_folder_object.h"
#include "foundation/text/lang.h"
#include "foundation/util/ansi.h"
#include "foundation/util/file_lookup.h"
#include "foundation/util/le_bytes.h"
#include "foundation/util/short_strings.h"
#include "logger/images/can_display_mediator.h"
#include "logger/record_file.h"

#include <array>
#include <span>

namespace logger::setup {

using foundation::util::fromAnsi;
using foundation::util::LoescheLeer;
using foundation::util::upperAnsi;

namespace {

// The capacity counts characters only; the extra byte is the length byte in front. The name at 5
// with capacity 6 fills bytes 5 to 11, and the code follows at 12.
std::span<std::uint8_t> field(EinheitRecord& r, std::size_t offset, std::size_t capacity) {
    return std::span(r.bytes).subspan(offset, capacity + 1);
}
std::span<const std::uint8_t> field(const EinheitRecord& r, std::size_t offset, std::size_t capacity) {
    return std::span(r.bytes).subspan(offset, capacity + 1);
}

QString withoutBlanks(QString s) {
    return s.remove(' ');
}

}  // namespace

std::int32_t EinheitRecord::index() const {
    return foundation::util::getLE<std::int32_t>(bytes, 1);
}
void EinheitRecord::setIndex(std::int32_t v) {
    foundation::util::putLE(std::span(bytes), 1, v);
}
QString EinheitRecord::name() const {
    return foundation::util::readShortString(field(*this, 5, 6));
}
void EinheitRecord::setName(const QString& v) {
    foundation::util::writeShortString(field(*this, 5, 6), v);
}
QString EinheitRecord::code() const {
    return foundation::util::readShortString(field(*this, 12, 2));
}
void EinheitRecord::setCode(const QString& v) {
    foundation::util::writeShortString(field(*this, 12, 2), v);
}
QString EinheitRecord::command() const {
    return foundation::util::readShortString(field(*this, 15, 4));
}
void EinheitRecord::setCommand(const QString& v) {
    foundation::util::writeShortString(field(*this, 15, 4), v);
}

TEinheitDat::TEinheitDat(QString path) : path_(std::move(path)) {
    readWhole_ = readRecordFile(path_, records_);
    if (!readWhole_)
        error_ = foundation::text::GetText(0, QStringLiteral("StResEinheitenNichtLesbar")) + " " + path_;
}

void TEinheitDat::rtRecNo(int position, EinheitRecord& out) const {
    if (position < 1 || position > MaxRecs()) {
        out = EinheitRecord{};
        return;
    }
    out = records_[static_cast<std::size_t>(position - 1)];
}

// On a miss out stays as it was, unlike in the sensor table's search of the same name.
int TEinheitDat::rtRecNoByIndex(std::int32_t unitIndex, EinheitRecord& out) const {
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].index() == unitIndex) {
            out = records_[i];
            return static_cast<int>(i + 1);
        }
    }
    return -1;
}

QString TEinheitDat::RTEinheitDat(std::int32_t unitIndex) const {
    EinheitRecord r;
    return rtRecNoByIndex(unitIndex, r) > 0 ? r.name() : QString();
}

QString TEinheitDat::ReturnByOrder(int position) const {
    EinheitRecord r;
    // A position outside the list is no error here: rtRecNo hands back a fresh record, and its
    // name is returned.
    rtRecNo(position, r);
    return r.name();
}

QString TEinheitDat::RtLong(std::uint16_t code) const {
    std::array<std::uint8_t, 2> bytes{};
    // The low byte becomes the first character: 0x4142 gives the bytes 42h and 41h, the text "BA".
    foundation::util::putLE(std::span(bytes), 0, code);
    const QString wanted = LoescheLeer(fromAnsi(QByteArrayView(bytes.data(), bytes.size())));
    for (const EinheitRecord& r : records_) {
        if (LoescheLeer(r.code()) == wanted)
            return r.name();
    }
    return {};
}

QString TEinheitDat::RtLongLong(QByteArrayView code) const {
    const QString wanted = LoescheLeer(fromAnsi(code));
    for (const EinheitRecord& r : records_) {
        // Compared with the unit's name, not its code field. LoescheLeer is applied for the
        // comparison only; the name comes back as stored.
        if (LoescheLeer(r.name()) == wanted)
            return r.name();
    }
    return {};
}

QString TEinheitDat::RtKurz(const QString& name) const {
    const QString wanted = withoutBlanks(name);
    for (const EinheitRecord& r : records_) {
        if (withoutBlanks(r.name()) == wanted)
            return r.code();
    }
    // An unknown name gives two blanks, the full width of a code, rather than an empty text.
    return QStringLiteral("  ");
}

// Ignores case as well as blanks, so "M3 / H" finds "m3/h"; RtKurz ignores blanks only.
std::int32_t TEinheitDat::RtWelches(const QString& name) const {
    const QString wanted = upperAnsi(withoutBlanks(name));
    for (const EinheitRecord& r : records_) {
        if (upperAnsi(withoutBlanks(r.name())) == wanted)
            return r.index();
    }
    return -1;
}

std::int32_t TEinheitDat::NewMaxIndex() const {
    if (records_.empty())
        return 1;
    // Starts from a real index and not from 0, so that a list with negative indexes only is
    // handled too: -5 and -3 give -2.
    std::int32_t highest = records_.front().index();
    for (const EinheitRecord& r : records_)
        highest = std::max(highest, r.index());
    return highest + 1;
}

bool TEinheitDat::SaveToFilePos(const EinheitRecord& record, int position) {
    // A position of 0 or less counts as done: nothing is stored or written, and the answer is
    // true.
    if (position <= 0)
        return true;
    std::vector<EinheitRecord> changed = records_;
    // Any position past the end appends, without leaving gaps: in a list of 10 records, 11 and 50
    // both make the record number 11.
    if (position > MaxRecs()) {
        changed.push_back(record);
    } else {
        changed[static_cast<std::size_t>(position - 1)] = record;
    }
    return commit(std::move(changed));
}

bool TEinheitDat::deleteRecNo(int position) {
    std::vector<EinheitRecord> changed = records_;
    // A position outside the list removes nothing, but the unchanged list is still written, so the
    // result tells whether the file could be saved.
    if (position >= 1 && position <= MaxRecs())
        changed.erase(changed.begin() + (position - 1));
    return commit(std::move(changed));
}

bool TEinheitDat::SaveWholeList() {
    // commit takes its list by value, so it works on a copy and records_ is still intact if the
    // write fails.
    return commit(records_);
}

bool TEinheitDat::commit(std::vector<EinheitRecord> changed) {
    if (!readWhole_) {
        error_ = foundation::text::GetText(0, QStringLiteral("StResEinheitenNichtLesbar")) + " " + path_;
        return false;
    }
    if (!writeRecordFile(path_, changed)) {
        error_ = foundation::text::GetText(0, QStringLiteral("StResEinheitenNichtGespeichert")) + " " + path_;
        return false;
    }
    records_ = std::move(changed);
    // A successful save also clears the message of an earlier failed one.
    error_.clear();
    return true;
}

TEinheitDat& Einheit() {
    static foundation::settings::ProgramFolderObject<TEinheitDat> table;
    return table.get([](const QString& folder) {
        return foundation::util::findFileNoCase(folder, QStringLiteral("VRGEINH.DAT"));
    });
}

images::TCanDisplayMediator& CanDisplayMediator() {
    // Asked each time, so that the table follows the program folder before the mediator checks with it.
    TEinheitDat& units = Einheit();
    static images::TCanDisplayMediator mediator(units);
    return mediator;
}

}  // namespace logger::setup
