#pragma once
// The text catalogue proper: the language database with its sorted key index, the current
// language, the placeholders filled into every text and the observers told of a language change.
//
// One switcher exists while a form translator or report iterator uses it (see lang.h). Other
// threads read texts through it meanwhile, so every access to the table, its record buffer, the
// index and the observers takes the switcher's one lock; observers are called without it.

#include "foundation/text/dbase3.h"
#include "foundation/text/language_database.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace foundation::text {

class TLanguageSwitcher;

// Marker of a text that the database does not hold.
inline const QString kNoStrResFound = QStringLiteral("No StrRes found");

// Longest text the language texts hold; longer ones are cut.
inline constexpr int kMaxText = 255;

// An observer registration: handler, the key it is registered under (-1: none yet), the owner's
// name for diagnostics.
struct LanguageObserver {
    std::function<void(TLanguageSwitcher&)> handler;
    std::int16_t key = -1;
    QString name;
};

// One installed language: its index and the display name from the "SprachenNamen" record.
struct InstalledLanguage {
    ALanguage language = lGerman;
    QString name;
};
using TLR = std::vector<InstalledLanguage>;

// [Language] Language values: "LGerman", "LEnglish", ..., and back (any letter case; anything
// unknown is German).
QString languageSettingName(ALanguage language);
ALanguage languageFromSetting(const QString& value);

class TLanguageSwitcher : protected TDBase3Plus {
public:
    TLanguageSwitcher() = default;
    ~TLanguageSwitcher() override;

    static std::int32_t BuildLong(const QString& name, const QString& suffix);
    // Fills the fixed placeholders (product, help files, version, current year, ...); the result
    // is at most 255 characters.
    static QString Prepare(QString text);

    // Setting another file name opens the file, rebuilds the index and closes it again; the same
    // name a second time changes nothing.
    void SetFileName(const QString& name) override;
    QString FileName() const;
    bool Open() override;
    void Close() override;
    bool isOpen() const;

    // The text of key in the current language, placeholders filled; kNoStrResFound when the
    // database has no record of the key. Opens a closed table for the lookup.
    QString GetString(std::int32_t key);
    QString getStringDirect(std::int32_t key, ALanguage language);

    // Record number of key, positioned on it; -1 (positioned on record 0) when absent or when no
    // index exists.
    std::int32_t SearchDataBase(std::int32_t key);
    // The nine columns of key's record; all empty when absent. Opens a closed table for the lookup.
    LanguageRecord GetRecord(std::int32_t key);
    // Stores the current language's column (in German also STRINDEX), COMPNAME and COMPINDEX of
    // record into key's record, appending one when absent.
    void SetRecord(std::int32_t key, const LanguageRecord& record);
    LanguageRecord getAktRecord();
    void setAktrecord(const LanguageRecord& record);
    void AddNewrecord(std::int32_t key);

    // Record navigation for the database editor.
    void Seek(std::int32_t n) override;
    void Write(std::int32_t n) override;
    void NewRecord() override;
    std::int32_t RecordCount() const;
    std::int32_t CurrentRecord() const;

    ALanguage CurrentLanguage() const;
    // A new language is written to [Language] Language and told to every observer.
    void SetCurrentLanguage(ALanguage language);

    bool DoFireOnFileChange() const;
    void SetDoFireOnFileChange(bool value);

    // Registers observer (unless its key is already registered: -1) and returns its new key, which
    // is also written into observer.
    std::int16_t addLanguageChanged(LanguageObserver& observer);
    void delLanguageChanged(std::int16_t key);
    // Number of observers; -1 when none was ever registered.
    std::int16_t GetNotifyCount() const;
    // Calls every observer, in the order they registered.
    void fire();

    // The languages marked "TRUE" in the "Languages" record that the program offers (0 to 4), with
    // their display names; the callback is called only when at least one is installed.
    void getInstalledLanguages(const std::function<void(TLanguageSwitcher&, const TLR&)>& callback);

private:
    struct IndexEntry {
        std::int32_t key;
        std::int32_t record;
    };

    void BuildIndexList();
    void AddToIndex(std::int32_t key, std::int32_t record);
    QString textOf(std::int32_t key, ALanguage language);
    LanguageRecord currentColumns() const;

    mutable std::recursive_mutex lock_;
    ALanguage currentLanguage_ = lGerman;
    std::vector<LanguageObserver> observers_;
    bool observersCreated_ = false;
    std::vector<IndexEntry> index_;
    bool indexed_ = false;
    bool doFireOnFileChange_ = false;
};

}  // namespace foundation::text
