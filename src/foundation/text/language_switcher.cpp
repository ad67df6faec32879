/*
 * Serves texts from the language database by key and tells observers when the language or file
 * changes. Setting a file name builds an index of keys and record numbers, sorted by key; a lookup
 * opens the table if it is closed, searches the index, positions on the record, reads the column
 * of the wanted language and fills in placeholders. lock_ guards the table, index, language and
 * observer list, and must be re-entrant because locked methods call one another. Observer handlers
 * and the callback of getInstalledLanguages are called after the method has released its own hold
 * on the lock.
 */
#include "foundation/text/language_switcher.h"

#include "foundation/settings/program_folder.h"
#include "foundation/text/build_long.h"
#include "foundation/text/language_settings.h"

#include <QDate>
#include <QDebug>

#include <algorithm>
#include <array>

namespace foundation::text {
namespace {

constexpr std::array<const char*, kLanguageCount> kSettingNames = {"LGerman",   "LEnglish", "LFrench",
                                                                   "LPortugal", "LFuenf",   "LSechs"};

// The languages a user may choose; the sixth column is never offered.
constexpr int kOfferedLanguages = 5;

}  // namespace

// A value beyond the last language is clamped to it, so the array is not read past its end: 9
// gives "LSechs".
QString languageSettingName(ALanguage language) {
    return QString::fromLatin1(kSettingNames[std::min<int>(language, kLanguageCount - 1)]);
}

// Case is ignored, and an empty or unknown value gives German.
ALanguage languageFromSetting(const QString& value) {
    for (int l = 0; l < kLanguageCount; ++l) {
        if (value.compare(QLatin1String(kSettingNames[l]), Qt::CaseInsensitive) == 0) {
            return static_cast<ALanguage>(l);
        }
    }
    return lGerman;
}

TLanguageSwitcher::~TLanguageSwitcher() {
    std::lock_guard guard(lock_);
    TDBase3Plus::Close();
}

std::int32_t TLanguageSwitcher::BuildLong(const QString& name, const QString& suffix) {
    return ::foundation::text::BuildLong(name, suffix);
}

// Example of the chaining: "%Z2%" first becomes "%2%", which a later row turns into "vrg7ger.hlp".
// The length is cut again after each row because a replacement can be longer than its placeholder:
// "%1%" grows from 3 to 7 characters.
QString TLanguageSwitcher::Prepare(QString text) {
    struct Placeholder {
        const char* from;
        QString to;
    };
    // In this order, so that later rows also apply to what earlier rows inserted.
    const Placeholder table[] = {
        {"%9%", QStringLiteral("Orlentis")},
        {"%1%", QStringLiteral("Corvada")},
        {"%Z2%", QStringLiteral("%2%")},
        {"%Z3%", QStringLiteral("%3%")},
        {"%Z4%", QStringLiteral("%3%")},
        {"%Z5%", QStringLiteral("%3%")},
        {"%Z6%", QStringLiteral("%3%")},
        {"%Z7%", QStringLiteral("%3%")},
        {"%2%", QStringLiteral("vrg7ger.hlp")},
        {"%3%", QStringLiteral("vrg7eng.hlp")},
        {"%4%", QStringLiteral("vrg7fra.hlp")},
        {"%B%", QStringLiteral("vrg7Port.hlp")},
        {"%C%", QStringLiteral("vrg7Spa.hlp")},
        {"%5%", QStringLiteral("1.5")},
        {"%6%", QString::number(QDate::currentDate().year())},
        {"%A%", QStringLiteral(".VRG")},
        {"%SV%", QStringLiteral("1")},
        {"%MV%", QStringLiteral("10")},
        {"%LV%", QStringLiteral("100")},
    };
    text.truncate(kMaxText);
    if (!text.contains(QLatin1Char('%'))) {
        return text;
    }
    for (const Placeholder& p : table) {
        text.replace(QLatin1String(p.from), p.to);
        text.truncate(kMaxText);
    }
    return text;
}

void TLanguageSwitcher::SetFileName(const QString& name) {
    bool changed = false;
    {
        std::lock_guard guard(lock_);
        const QString before = TDBase3Plus::FileName();
        TDBase3Plus::SetFileName(name);
        // The stored paths are compared, not the argument, because the base class turns a name
        // into a folder and ".DBF" path; two spellings of one file cause no rebuild.
        if (name.isEmpty() || TDBase3Plus::FileName() == before) {
            return;
        }
        changed = true;
        // An index of the old file must never answer for the new one.
        index_.clear();
        indexed_ = false;
        // If the file cannot be opened, the index stays empty and indexed_ false, so
        // SearchDataBase answers -1.
        if (TDBase3Plus::Open()) {
            BuildIndexList();
        }
        TDBase3Plus::Close();
    }
    // The flag works once: it is cleared after the handlers have run, and later file changes stay
    // silent until it is set again.
    if (changed && DoFireOnFileChange()) {
        fire();
        SetDoFireOnFileChange(false);
    }
}

QString TLanguageSwitcher::FileName() const {
    std::lock_guard guard(lock_);
    return TDBase3Plus::FileName();
}

bool TLanguageSwitcher::Open() {
    std::lock_guard guard(lock_);
    return TDBase3Plus::Open();
}

void TLanguageSwitcher::Close() {
    std::lock_guard guard(lock_);
    TDBase3Plus::Close();
}

bool TLanguageSwitcher::isOpen() const {
    std::lock_guard guard(lock_);
    return TDBase3Plus::isOpen();
}

// Needs the table open. FieldOf reads the key column alone, so the pass does not fire OnSeek for
// each record. The stable sort keeps records with equal keys in file order: keys 7, 3, 7 in
// records 0, 1, 2 give (3,1), (7,0), (7,2), and a search for 7 finds record 0.
void TLanguageSwitcher::BuildIndexList() {
    index_.clear();
    const std::int32_t count = TDBase3Plus::RecordCount();
    index_.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (std::int32_t n = 0; n < count; ++n) {
        const QString text = TDBase3Plus::FieldOf(n, kCompIndexField);
        if (text.isEmpty()) {
            continue;
        }
        bool ok = false;
        const std::int32_t key = text.toInt(&ok, 10);
        if (!ok) {
            // One damaged record must not cost every other text.
            qWarning().noquote() << "language database" << TDBase3Plus::FileName() << "record" << n
                                 << "skipped: COMPINDEX" << text << "is no number";
            continue;
        }
        index_.push_back({key, n});
    }
    std::stable_sort(index_.begin(), index_.end(),
                     [](const IndexEntry& a, const IndexEntry& b) { return a.key < b.key; });
    indexed_ = true;
    TDBase3Plus::Seek(0);
}

void TLanguageSwitcher::AddToIndex(std::int32_t key, std::int32_t record) {
    indexed_ = true;
    // Inserting behind equal keys keeps the list sorted and lets the earlier entry go on answering
    // searches.
    const auto at = std::upper_bound(index_.begin(), index_.end(), key,
                                     [](std::int32_t k, const IndexEntry& e) { return k < e.key; });
    index_.insert(at, {key, record});
}

// Returns the record number, or -1. A hit leaves the table on that record, a miss on record 0, so
// callers must check the result before they read the slots. Without an index the position does not
// change.
std::int32_t TLanguageSwitcher::SearchDataBase(std::int32_t key) {
    std::lock_guard guard(lock_);
    if (!indexed_) {
        return -1;
    }
    const auto at = std::lower_bound(index_.begin(), index_.end(), key,
                                     [](const IndexEntry& e, std::int32_t k) { return e.key < k; });
    if (at != index_.end() && at->key == key) {
        TDBase3Plus::Seek(at->record);
        return at->record;
    }
    TDBase3Plus::Seek(0);
    return -1;
}

// Leaves the table open or closed as it found it, so a caller that needs several texts can open it
// once around them.
QString TLanguageSwitcher::textOf(std::int32_t key, ALanguage language) {
    const bool openedHere = !TDBase3Plus::isOpen();
    if (openedHere && !TDBase3Plus::Open()) {
        return kNoStrResFound;
    }
    QString text = SearchDataBase(key) >= 0 ? Field(kLanguageField + language) : kNoStrResFound;
    if (openedHere) {
        TDBase3Plus::Close();
    }
    // kNoStrResFound passes through Prepare too, so it must contain no placeholder, or the
    // comparisons in TLangClass would no longer match.
    return Prepare(std::move(text));
}

QString TLanguageSwitcher::GetString(std::int32_t key) {
    std::lock_guard guard(lock_);
    return textOf(key, currentLanguage_);
}

// The clamp keeps the field number within the table: the highest is 4 + 5 = 9, the last column.
QString TLanguageSwitcher::getStringDirect(std::int32_t key, ALanguage language) {
    std::lock_guard guard(lock_);
    return textOf(key, static_cast<ALanguage>(std::min<int>(language, kLanguageCount - 1)));
}

LanguageRecord TLanguageSwitcher::currentColumns() const {
    LanguageRecord r;
    if (TDBase3Plus::isOpen()) {
        for (int i = 0; i < kLanguageFieldCount; ++i) {
            r[i] = Field(i + 1);
        }
    }
    return r;
}

// Gives the columns without Prepare, so placeholders survive when the record is edited and handed
// back to SetRecord. A missing key or a table that cannot be opened gives nine empty strings.
LanguageRecord TLanguageSwitcher::GetRecord(std::int32_t key) {
    std::lock_guard guard(lock_);
    const bool openedHere = !TDBase3Plus::isOpen();
    if (openedHere && !TDBase3Plus::Open()) {
        return {};
    }
    const LanguageRecord record = SearchDataBase(key) >= 0 ? currentColumns() : LanguageRecord{};
    if (openedHere) {
        TDBase3Plus::Close();
    }
    return record;
}

// Does nothing unless the caller has opened the table. SearchDataBase or AddNewrecord has loaded
// the slots, so the columns of the other languages are written back unchanged. The record's
// COMPINDEX should be the text of key, because the next BuildIndexList takes the key from that
// column.
void TLanguageSwitcher::SetRecord(std::int32_t key, const LanguageRecord& record) {
    std::lock_guard guard(lock_);
    if (!TDBase3Plus::isOpen()) {
        return;
    }
    if (SearchDataBase(key) < 0) {
        AddNewrecord(key);
    }
    // For lEnglish this is field 4 + 1 = 5, held in record[4]. STRINDEX is the key of the German
    // text and therefore changes with that language alone.
    const int column = kLanguageField + currentLanguage_;
    SetField(column, record[column - 1]);
    if (currentLanguage_ == lGerman) {
        SetField(kStrIndexField, record[kStrIndexField - 1]);
    }
    SetField(kCompNameField, record[kCompNameField - 1]);
    SetField(kCompIndexField, record[kCompIndexField - 1]);
    TDBase3Plus::Write(TDBase3Plus::CurrentRecord());
}

LanguageRecord TLanguageSwitcher::getAktRecord() {
    std::lock_guard guard(lock_);
    return currentColumns();
}

// Unlike SetRecord, replaces all nine columns of the record the table stands on. A COMPINDEX that
// is no number leaves the index alone, but the record is still written.
void TLanguageSwitcher::setAktrecord(const LanguageRecord& record) {
    std::lock_guard guard(lock_);
    if (!TDBase3Plus::isOpen()) {
        return;
    }
    for (int i = 0; i < kLanguageFieldCount; ++i) {
        SetField(i + 1, record[i]);
    }
    bool ok = false;
    const std::int32_t key = record[kCompIndexField - 1].toInt(&ok, 10);
    if (ok) {
        AddToIndex(key, TDBase3Plus::CurrentRecord());
    }
    TDBase3Plus::Write(TDBase3Plus::CurrentRecord());
}

void TLanguageSwitcher::AddNewrecord(std::int32_t key) {
    std::lock_guard guard(lock_);
    if (!TDBase3Plus::isOpen()) {
        return;
    }
    TDBase3Plus::NewRecord();
    // Record numbers start at 0, so after an append that raises the count from 10 to 11 the new
    // record is 10. Its COMPINDEX is still blank; until the caller writes one, a rebuilt index
    // would skip the record.
    AddToIndex(key, TDBase3Plus::RecordCount() - 1);
}

// Overrides the virtual base method, so the inherited GotoStart and GotoEnd also position under
// the lock.
void TLanguageSwitcher::Seek(std::int32_t n) {
    std::lock_guard guard(lock_);
    TDBase3Plus::Seek(n);
}

void TLanguageSwitcher::Write(std::int32_t n) {
    std::lock_guard guard(lock_);
    TDBase3Plus::Write(n);
}

void TLanguageSwitcher::NewRecord() {
    std::lock_guard guard(lock_);
    TDBase3Plus::NewRecord();
}

// Hides a base method that is not virtual: a call through a TDBase3Plus reference does not take
// the lock.
std::int32_t TLanguageSwitcher::RecordCount() const {
    std::lock_guard guard(lock_);
    return TDBase3Plus::RecordCount();
}

std::int32_t TLanguageSwitcher::CurrentRecord() const {
    std::lock_guard guard(lock_);
    return TDBase3Plus::CurrentRecord();
}

ALanguage TLanguageSwitcher::CurrentLanguage() const {
    std::lock_guard guard(lock_);
    return currentLanguage_;
}

// An unknown or unchanged language neither writes the setting nor fires. The index stays valid,
// since all languages of a text share one record. The new language is in place before the handlers
// run, so the texts they fetch are already in it.
void TLanguageSwitcher::SetCurrentLanguage(ALanguage language) {
    if (language >= kLanguageCount) {
        return;
    }
    {
        std::lock_guard guard(lock_);
        if (language == currentLanguage_) {
            return;
        }
        currentLanguage_ = language;
    }
    writeCurrentLanguageSetting(settings::returnIniFile(), languageSettingName(language));
    fire();
}

bool TLanguageSwitcher::DoFireOnFileChange() const {
    std::lock_guard guard(lock_);
    return doFireOnFileChange_;
}

void TLanguageSwitcher::SetDoFireOnFileChange(bool value) {
    std::lock_guard guard(lock_);
    doFireOnFileChange_ = value;
}

// Stores a copy of the observer under the lowest free key, which is set first so that the copy
// carries it. Keys are reused: with 0, 1, 2 registered and 1 removed, the next observer gets 1.
// Returns -1 when the observer's key is already registered.
std::int16_t TLanguageSwitcher::addLanguageChanged(LanguageObserver& observer) {
    std::lock_guard guard(lock_);
    observersCreated_ = true;
    auto registered = [this](std::int16_t key) {
        return std::any_of(observers_.begin(), observers_.end(),
                           [key](const LanguageObserver& o) { return o.key == key; });
    };
    if (observer.key != -1 && registered(observer.key)) {
        return -1;
    }
    std::int16_t key = 0;
    while (registered(key)) {
        ++key;
    }
    observer.key = key;
    observers_.push_back(observer);
    return key;
}

void TLanguageSwitcher::delLanguageChanged(std::int16_t key) {
    std::lock_guard guard(lock_);
    for (auto it = observers_.rbegin(); it != observers_.rend(); ++it) {
        if (it->key == key) {
            // A reverse iterator's base() is one element further on, so the base of the next one
            // points at the match itself.
            observers_.erase(std::next(it).base());
            return;
        }
    }
}

// -1 means that nobody has registered yet, 0 that all observers have left; ReleaseSwitcher treats
// both as unused.
std::int16_t TLanguageSwitcher::GetNotifyCount() const {
    std::lock_guard guard(lock_);
    return observersCreated_ ? static_cast<std::int16_t>(observers_.size()) : -1;
}

// Works from a snapshot of the keys and looks each handler up when its turn comes. If handler 0
// unregisters observer 1, key 1 is no longer found and is passed over, and 2 is still called. The
// handler is copied, so it may remove its own entry while it runs.
void TLanguageSwitcher::fire() {
    std::vector<std::int16_t> keys;
    {
        std::lock_guard guard(lock_);
        for (const auto& o : observers_) {
            keys.push_back(o.key);
        }
    }
    // Called without the lock: a handler reads texts, and may unregister itself or another
    // observer (a form closing while the language changes).
    for (std::int16_t key : keys) {
        std::function<void(TLanguageSwitcher&)> handler;
        {
            std::lock_guard guard(lock_);
            for (const auto& o : observers_) {
                if (o.key == key) {
                    handler = o.handler;
                }
            }
        }
        if (handler) {
            handler(*this);
        }
    }
}

// A language counts as installed when its column of the "Languages" record reads TRUE in any case;
// its display name comes from the same column of "SprachenNamen". The callback is not called when
// the table cannot be opened or no language is marked.
void TLanguageSwitcher::getInstalledLanguages(
    const std::function<void(TLanguageSwitcher&, const TLR&)>& callback) {
    TLR installed;
    {
        std::lock_guard guard(lock_);
        // Opening here spares textOf from opening and closing the table for each of up to ten
        // lookups.
        const bool openedHere = !TDBase3Plus::isOpen();
        if (openedHere && !TDBase3Plus::Open()) {
            return;
        }
        const std::int32_t flags = BuildLong(QStringLiteral("Languages"), QString());
        const std::int32_t names = BuildLong(QStringLiteral("SprachenNamen"), QString());
        for (int l = 0; l < kOfferedLanguages; ++l) {
            const auto language = static_cast<ALanguage>(l);
            if (textOf(flags, language).toUpper() == QLatin1String("TRUE")) {
                installed.push_back({language, textOf(names, language)});
            }
        }
        if (openedHere) {
            TDBase3Plus::Close();
        }
    }
    if (!installed.empty() && callback) {
        callback(*this, installed);
    }
}

}  // namespace foundation::text
