#include "foundation/text/date_words.h"

#include "foundation/text/lang.h"
#include "foundation/text/language_database.h"

#include <memory>

namespace foundation::text {

QLocale programLocale() {
    // Without a switcher the catalogue answers with its built-in German texts.
    const std::shared_ptr<TLanguageSwitcher> switcher = LangClass().Switcher();
    switch (switcher ? switcher->CurrentLanguage() : lGerman) {
        case lGerman:
            return QLocale(QLocale::German, QLocale::Germany);
        case lEnglish:
            return QLocale(QLocale::English, QLocale::UnitedKingdom);
        case lFrench:
            return QLocale(QLocale::French, QLocale::France);
        case lPortugal:
            return QLocale(QLocale::Portuguese, QLocale::Portugal);
        default:
            // The fifth and sixth columns hold whatever language an installation filled in.
            return QLocale::system();
    }
}

QString dateInWords(const QDate& date) {
    return programLocale().toString(date, QString::fromLatin1(kDateInWordsFormat));
}

}  // namespace foundation::text
