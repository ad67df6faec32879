/*
 * Reads and edits the fields of 66-byte sensor records and manages the list of them kept in one
 * file. Three kinds of number must not be mixed up: the list index from 0, the user index from 1
 * that counts user sensors only, and the number stored in the record. Lookups turn the latter two
 * into a list index, and GetSensor answers a bad index with the error record. Every edit works on
 * a copy of the list and passes through commit, which writes the file before the copy replaces the
 * list in memory.
 */
#include "logger/images/sensor_list.h"

#include "foundation/settings/program_folder_object.h"
#include "foundation/text/lang.h"
#include "foundation/util/ansi.h"
#include "foundation/util/file_lookup.h"
#include "foundation/util/le_bytes.h"
#include "logger/record_file.h"

#include <algorithm>

namespace logger::images {

using foundation::util::getLE;
using foundation::util::putLE;
using foundation::util::upperAnsi;

namespace {

// Characters without the length byte in front, hence the + 1 in nameField: the name takes bytes 0
// to 30 and partnerIndex starts at 31.
constexpr int kNameCapacity = 30;

std::span<std::uint8_t> nameField(SensorRecord& r) {
    return std::span(r.bytes).first(kNameCapacity + 1);
}
std::span<const std::uint8_t> nameField(const SensorRecord& r) {
    return std::span(r.bytes).first(kNameCapacity + 1);
}

}  // namespace

// --- record ----------------------------------------------------------------------------------------

QString SensorRecord::name() const {
    return foundation::util::readShortString(nameField(*this));
}
void SensorRecord::setName(const QString& n) {
    foundation::util::writeShortString(nameField(*this), n);
}
std::int16_t SensorRecord::partnerIndex() const {
    return getLE<std::int16_t>(bytes, 31);
}
void SensorRecord::setPartnerIndex(std::int16_t v) {
    putLE(std::span(bytes), 31, v);
}
std::int16_t SensorRecord::channelParity() const {
    return getLE<std::int16_t>(bytes, 33);
}
void SensorRecord::setChannelParity(std::int16_t v) {
    putLE(std::span(bytes), 33, v);
}
float SensorRecord::electricalMin() const {
    return getLE<float>(bytes, 39);
}
void SensorRecord::setElectricalMin(float v) {
    putLE(std::span(bytes), 39, v);
}
float SensorRecord::electricalMax() const {
    return getLE<float>(bytes, 43);
}
void SensorRecord::setElectricalMax(float v) {
    putLE(std::span(bytes), 43, v);
}
float SensorRecord::physicalMin() const {
    return getLE<float>(bytes, 47);
}
void SensorRecord::setPhysicalMin(float v) {
    putLE(std::span(bytes), 47, v);
}
float SensorRecord::physicalMax() const {
    return getLE<float>(bytes, 51);
}
void SensorRecord::setPhysicalMax(float v) {
    putLE(std::span(bytes), 51, v);
}

QByteArray SensorRecord::unit() const {
    // Always six bytes, so a shorter unit comes back with its padding zeros.
    return QByteArray(reinterpret_cast<const char*>(bytes.data() + 55), 6);
}

void SensorRecord::setUnit(QByteArrayView unit) {
    // Clearing first keeps the tail of a longer old unit from surviving. "mV" is stored as two
    // characters and four zeros, and a unit of six bytes has no terminator.
    std::fill_n(bytes.begin() + 55, 6, std::uint8_t{0});
    std::copy_n(unit.data(), std::min<qsizetype>(unit.size(), 6), bytes.begin() + 55);
}

std::int16_t SensorRecord::responseTime() const {
    return getLE<std::int16_t>(bytes, 64);
}
void SensorRecord::setResponseTime(std::int16_t v) {
    putLE(std::span(bytes), 64, v);
}

// --- list ------------------------------------------------------------------------------------------

tIxonSensoren::tIxonSensoren(QString path) : path_(std::move(path)) {
    Initialize();
}

void tIxonSensoren::Initialize() {
    error_.clear();
    // The result is kept because commit consults it before each write; the list may hold only part
    // of the file when it is false.
    readWhole_ = readRecordFile(path_, records_);
    if (!readWhole_)
        error_ = foundation::text::GetText(0, QStringLiteral("StResDefSensNichtLesbar")) + " " + path_;
}

void tIxonSensoren::errorStandardSensor(SensorRecord& out) {
    static constexpr char kError[] = "ERROR NO SENSOR";
    // The length byte is 15, without the terminating zero. Bytes 16 to 62 and the response time
    // keep what the caller had in out, so only the name and number tell of the error.
    out.bytes[0] = sizeof(kError) - 1;
    std::copy_n(kError, sizeof(kError) - 1, out.bytes.begin() + 1);
    out.setNumber(kNoSensor);
}

void tIxonSensoren::GetSensor(int index, SensorRecord& out) const {
    // The -1 of a failed search ends here too, which lets the other lookups pass their result on
    // unchecked.
    if (index < 0 || index >= getMaxSensoren()) {
        errorStandardSensor(out);
        return;
    }
    out = records_[static_cast<std::size_t>(index)];
}

// Finds the first record with this number, standard or user, and sets index to -1 if there is
// none.
bool tIxonSensoren::exists(std::uint8_t number, int& index) const {
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].number() == number) {
            index = static_cast<int>(i);
            return true;
        }
    }
    index = -1;
    return false;
}

void tIxonSensoren::getSensorByOrder(std::uint8_t number, SensorRecord& out) const {
    int index = -1;
    // The result can be ignored, as index is -1 after a miss and GetSensor then writes the error
    // record.
    exists(number, index);
    GetSensor(index, out);
}

// Searches standard and user sensors alike, and the first match in list order wins.
int tIxonSensoren::GetSensorByName(const QString& name) const {
    const QString wanted = upperAnsi(name);
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (upperAnsi(records_[i].name()) == wanted)
            return static_cast<int>(i);
    }
    return -1;
}

bool tIxonSensoren::hasName(const QString& name) const {
    return GetSensorByName(name) >= 0;
}

// Takes a wide integer so that a larger number is not cut to a byte first: 407 would otherwise
// become 151 and pass.
bool tIxonSensoren::isUserSensor(std::int32_t number) {
    return number >= kFirstUserSensor && number <= kLastUserSensor;
}

bool tIxonSensoren::isUserSensorByName(const QString& name) const {
    const QString wanted = upperAnsi(name);
    return std::any_of(records_.begin(), records_.end(), [&](const SensorRecord& r) {
        return isUserSensor(r.number()) && upperAnsi(r.name()) == wanted;
    });
}

int tIxonSensoren::getMaxUserSensoren() const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                          [](const SensorRecord& r) { return isUserSensor(r.number()); }));
}

int tIxonSensoren::investigateIndexFromUserIndex(int n) const {
    if (n < 1)
        return -1;
    int seen = 0;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        // The counter advances only for user sensors because && stops at the others. With the
        // numbers 3, 151, 7, 152 the user index 2 gives list index 3.
        if (isUserSensor(records_[i].number()) && ++seen == n)
            return static_cast<int>(i);
    }
    return -1;
}

void tIxonSensoren::getUserSensor(int n, SensorRecord& out) const {
    GetSensor(investigateIndexFromUserIndex(n), out);
}

// Takes the highest user number plus one, so 151 and 153 give 154. A list without user sensors
// starts at 151, and a highest number of 254 gives kNoSensor, which addUserSensor reports as a
// full list.
std::uint8_t tIxonSensoren::getUniqueOrderNumber() const {
    int highest = -1;
    for (const SensorRecord& r : records_) {
        if (isUserSensor(r.number()))
            highest = std::max<int>(highest, r.number());
    }
    if (highest < 0)
        return kFirstUserSensor;
    return highest + 1 > kLastUserSensor ? kNoSensor : static_cast<std::uint8_t>(highest + 1);
}

// A name that another record has already gets " (k)" with the first free k. The base is shortened so
// that the suffixed name still fits the 30 characters of the record, and the name is checked as it
// will be stored.
QString tIxonSensoren::PasseNameAn(const QString& name) const {
    const QString stored = name.left(kNameCapacity);
    if (!hasName(stored))
        return stored;
    // Ends at the latest when k exceeds the number of records, since each k gives a different
    // candidate. A taken name of 30 characters keeps 26 of them before " (1)" and 25 before "
    // (10)".
    for (int k = 1;; ++k) {
        const QString suffix = QStringLiteral(" (%1)").arg(k);
        const QString candidate = stored.left(kNameCapacity - suffix.size()) + suffix;
        if (!hasName(candidate))
            return candidate;
    }
}

int tIxonSensoren::addUserSensor(SensorRecord record) {
    const std::uint8_t number = getUniqueOrderNumber();
    if (number == kNoSensor) {
        error_ = foundation::text::GetText(0, QStringLiteral("StResDefSensVoll"));
        return -1;
    }
    record.setNumber(number);
    // The parameter is the function's own copy, so the caller's record keeps its number and name.
    record.setName(PasseNameAn(record.name()));
    std::vector<SensorRecord> changed = records_;
    changed.push_back(record);
    if (!commit(std::move(changed)))
        return -1;
    int index = -1;
    // Searched only after commit, when the list holds the new record.
    exists(number, index);
    return index;
}

bool tIxonSensoren::setUserSensor(int n, const SensorRecord& record) {
    const int index = investigateIndexFromUserIndex(n);
    if (index < 0)
        return addUserSensor(record) >= 0;
    SensorRecord replacement = record;
    // An unchanged name must skip PasseNameAn, which would find the record being replaced and
    // append " (1)" to its own name.
    if (replacement.name() != records_[static_cast<std::size_t>(index)].name()) {
        replacement.setName(PasseNameAn(record.name()));
    }
    std::vector<SensorRecord> changed = records_;
    changed[static_cast<std::size_t>(index)] = replacement;
    return commit(std::move(changed));
}

bool tIxonSensoren::DeleteUserSensor(int n) {
    const int index = investigateIndexFromUserIndex(n);
    if (index < 0)
        return false;
    std::vector<SensorRecord> changed = records_;
    // Later records move up by one, so list and user indices obtained earlier no longer fit them.
    changed.erase(changed.begin() + index);
    return commit(std::move(changed));
}

// Takes the complete new list by value. The order matters: the file is written first, and a failed
// write returns before records_ is touched, so nothing has to be undone.
bool tIxonSensoren::commit(std::vector<SensorRecord> changed) {
    // After a partial read, writing would replace the file with the shortened list and lose the
    // records that were not read.
    if (!readWhole_) {
        error_ = foundation::text::GetText(0, QStringLiteral("StResDefSensNichtLesbar")) + " " + path_;
        return false;
    }
    if (!SaveWholeList(changed)) {
        error_ = foundation::text::GetText(0, QStringLiteral("StResDefSensNichtGespeichert")) + " " + path_;
        return false;
    }
    records_ = std::move(changed);
    error_.clear();
    return true;
}

bool tIxonSensoren::SaveWholeList(const std::vector<SensorRecord>& records) {
    return writeRecordFile(path_, records);
}

tIxonSensoren& IxonSensoren() {
    // The static holder is created on the first call and shared by all later ones. The lambda
    // turns a folder into the file's path, with a name search that ignores case.
    static foundation::settings::ProgramFolderObject<tIxonSensoren> list;
    return list.get([](const QString& folder) {
        return foundation::util::findFileNoCase(folder, QStringLiteral("DefSens.Dat"));
    });
}

}  // namespace logger::images
