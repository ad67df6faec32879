#pragma once
// The text catalogue as all program code uses it. Every text the program shows is looked up by its
// name ("StRes..." for program texts) and a numeric id:
//
//     QMessageBox::warning(this, GetText(1186, "StResMsgdlgWarning"), ...);
//
// The lookup works from any thread. While a form translator or report iterator is alive, texts come
// from the language database in the current language; otherwise, and for names the database lacks,
// from the German texts built into the program from data/catalogue/*.tsv. Line breaks written "\n"
// in the catalogue come back as carriage returns ("\r"), the first "|" as a blank; widgetText()
// turns the carriage returns into the "\n" at which Qt widgets break lines.

#include "foundation/text/language_switcher.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>

namespace foundation::text {

class TLangClass {
public:
    TLangClass() = default;
    TLangClass(const TLangClass&) = delete;
    TLangClass& operator=(const TLangClass&) = delete;

    // The lock is re-entrant for the thread that holds it.
    void Lock() { lock_.lock(); }
    void Unlock() { lock_.unlock(); }

    // The text of name; empty only when neither the database nor the built-in texts know it.
    QString GetText(int id, const QString& name);
    // The database text of name in the current language, with "|" and line-break rules; empty when
    // absent (no built-in text).
    QString GetDBaseText(const QString& name);
    // The text of name in the first language (0 to 5) in which it equals text without regard to
    // case; empty when none does. Recognises a stored text in whatever language it was saved.
    QString GetDBaseTextLanguageIndependant(const QString& name, const QString& text);
    void getInstalledLanguages(const std::function<void(TLanguageSwitcher&, const TLR&)>& callback);

    // The process's one switcher, or null when nobody uses one.
    std::shared_ptr<TLanguageSwitcher> Switcher();
    // Registers observer with the switcher, which is created when none exists (by the first form
    // translator or report iterator); observer.key receives its key.
    std::shared_ptr<TLanguageSwitcher> UseSwitcher(LanguageObserver& observer);
    // Unregisters the observer key and frees the switcher when no observer is left (its last user
    // has gone). Readers that still hold it finish their lookup first.
    void ReleaseSwitcher(std::int16_t key);

private:
    std::recursive_mutex lock_;
    std::shared_ptr<TLanguageSwitcher> switcher_;
};

// The process's catalogue front, created on first use.
TLangClass& LangClass();

QString GetText(int id, const QString& name);
QString GetDBaseText(const QString& name);
QString GetDBaseTextLanguageIndependant(const QString& name, const QString& text);

// The "|" and line-break rules of every text handed out: the first "|" becomes one blank, every
// "\n" and then every "\N" (two characters each) a carriage return.
QString applyTextRules(QString text);

// A text of GetText as a Qt widget shows it: Qt breaks lines only at "\n", never at "\r".
QString widgetText(QString text);

}  // namespace foundation::text
