/*
 * Turns fixed-size axis parameter records into sections of an ini document and back. One offset
 * table drives both directions: reading fills a zeroed record from the section's keys, storing
 * cuts the texts out of the record again. Reading, storing and removing cut the name the same way
 * before it serves as index key and section name. Changes are made inside the file object's update
 * callback, where the entry count is kept in step with the index.
 */
#include "diagrams/yt/axis_config_store.h"

#include "diagrams/yt/axis_params.h"

#include <algorithm>

namespace diagrams {

namespace {

namespace fs = foundation::settings;

const QString kDefaults = QStringLiteral("Defaults");
const QString kEntries = QStringLiteral("_Entries");
const QString kIndex = QStringLiteral("Index");
const QString kIndexMark = QStringLiteral("#");

// The offset is that of the length byte and the text starts one byte later, so the next field
// begins at offset + capacity + 1: 21 + 20 + 1 = 42.
struct StoreField {
    const char* key;
    int offset;
    int capacity;
};

// The record's fields in the order the store keeps them, each right after the one before.
constexpr StoreField kStoreFields[] = {
    {"Y1_Min", 21, 20},        {"Y1_Max", 42, 20},     {"Y1_Haupt", 63, 20},      {"Y1_Hilfs", 84, 20},
    {"Y1_HlfGitter", 105, 20}, {"Y1_Format", 126, 20}, {"Y2_Min", 147, 20},       {"Y2_Max", 168, 20},
    {"Y2_Haupt", 189, 20},     {"Y2_Hilfs", 210, 20},  {"Y2_HlfGitter", 231, 20}, {"Y2_Format", 252, 20},
    {"Y3_Min", 273, 20},       {"Y3_Max", 294, 20},    {"Y3_Haupt", 315, 20},     {"Y3_Hilfs", 336, 20},
    {"Y3_HlfGitter", 357, 20}, {"Y3_Format", 378, 20}, {"X_Haupt", 399, 20},      {"X_Hilfs", 420, 20},
    {"X_HlfGittter", 441, 20}, {"X_Format", 462, 50},  {"X_Zero", 513, 20},       {"Titel", 534, 255},
    {"Font", 790, 40},         {"FontSize", 831, 20},  {"FontAttr", 852, 20},     {"FontJustify", 873, 20},
};

// The length byte is read unsigned and capped, so a byte of 200 in a 20-character field yields 20
// characters and nothing of the next field. The record must reach to the end of the field.
QString fieldText(const QByteArray& record, int offset, int capacity) {
    const int n = std::min<int>(static_cast<std::uint8_t>(record[offset]), capacity);
    return QString::fromLatin1(record.constData() + offset + 1, n);
}

// Overwrites in place and keeps the record's size. Bytes behind a shorter text keep their old
// content; the length byte alone marks the end.
void putFieldText(QByteArray& record, int offset, int capacity, const QString& text) {
    const QByteArray bytes = text.toLatin1().left(capacity);
    record[offset] = static_cast<char>(bytes.size());
    record.replace(offset + 1, bytes.size(), bytes);
}

// Names that agree in their first 20 characters share one entry.
QString storeKey(const QString& name) {
    return name.left(IniRecordStore::kNameLength);
}

// A missing count or one that is no number counts as 0.
int entryCount(const fs::IniDocument& doc) {
    return doc.value(kDefaults, kEntries).value_or(QStringLiteral("0")).toInt();
}

// Removes the entry from the document; false when it has none.
bool removeEntry(fs::IniDocument& doc, const QString& key) {
    // Both removals run before their results are combined; joined directly by ||, a removed index
    // key would leave the section behind.
    const bool indexed = doc.removeKey(kIndex, key);
    const bool section = doc.eraseSection(key);
    // The count follows the index keys, so removing a section that had no index key leaves it
    // alone.
    if (indexed)
        doc.setValue(kDefaults, kEntries, QString::number(std::max(0, entryCount(doc) - 1)));
    return indexed || section;
}

}  // namespace

IniRecordStore::IniRecordStore(QString path) : file_(std::move(path)) {}

void IniRecordStore::open() {
    // A file that has both sections is not written at all.
    if (file_.sectionExists(kDefaults) && file_.sectionExists(kIndex))
        return;
    file_.update([](fs::IniDocument& doc) {
        if (!doc.value(kDefaults, kEntries))
            doc.setValue(kDefaults, kEntries, QStringLiteral("0"));
        if (!doc.hasSection(kIndex)) {
            // A section without keys: the header line alone.
            doc.setValue(kIndex, QStringLiteral("_"), QString());
            doc.removeKey(kIndex, QStringLiteral("_"));
        }
    });
}

QStringList IniRecordStore::names() const {
    return file_.keys(kIndex);
}

std::optional<QByteArray> IniRecordStore::read(const QString& name) const {
    const QString key = storeKey(name);
    const fs::IniDocument doc = file_.load();
    // The index decides whether an entry exists; a section without its index key is not found.
    if (!doc.value(kIndex, key))
        return std::nullopt;
    QByteArray record(kAxisParamsSize, '\0');
    putFieldText(record, 0, kNameLength, key);
    for (const StoreField& f : kStoreFields) {
        const QString text = doc.value(key, QString::fromLatin1(f.key)).value_or(QString());
        if (text != kIndexMark)
            putFieldText(record, f.offset, f.capacity, text);
    }
    return record;
}

bool IniRecordStore::store(const QByteArray& record) {
    const QString key = storeKey(recordName(record));
    const fs::IniDocument now = file_.load();
    // The limit holds for new names only: with 999 entries an existing one can still be replaced.
    if (!now.value(kIndex, key) && now.keys(kIndex).size() >= kMaxEntries)
        return false;
    file_.update([&](fs::IniDocument& doc) {
        // Removing first drops old keys whose fields are now empty. It also takes the old entry
        // off the count, so a replacement goes from 5 to 4 and back to 5.
        removeEntry(doc, key);
        doc.setValue(kIndex, key, kIndexMark);
        for (const StoreField& f : kStoreFields) {
            const QString text = fieldText(record, f.offset, f.capacity);
            if (!text.isEmpty())
                doc.setValue(key, QString::fromLatin1(f.key), text);
        }
        doc.setValue(kDefaults, kEntries, QString::number(entryCount(doc) + 1));
    });
    return true;
}

bool IniRecordStore::remove(const QString& name) {
    bool removed = false;
    file_.update([&](fs::IniDocument& doc) { removed = removeEntry(doc, storeKey(name)); });
    return removed;
}

// The name becomes both a section header and a key, where these characters would be read as ini
// syntax. Length is not judged here.
bool IniRecordStore::acceptableName(const QString& name) {
    if (name.isEmpty() || name.trimmed() != name)
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        return c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('=') ||
               c == QLatin1Char('\n') || c == QLatin1Char('\r');
    });
}

QString IniRecordStore::recordName(const QByteArray& record) {
    return fieldText(record, 0, kNameLength);
}

QByteArray IniRecordStore::withName(QByteArray record, const QString& name) {
    // Pads or cuts to the full size first, so that even an empty array can take the name.
    record.resize(kAxisParamsSize, '\0');
    putFieldText(record, 0, kNameLength, name);
    return record;
}

}  // namespace diagrams
