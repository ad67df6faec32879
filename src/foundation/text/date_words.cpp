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

QLocale regionalLocale() {
    // The default locale is the machine's unless the program (or a test) set another.
    const QLocale regional;
    return regional.language() == QLocale::C ? programLocale() : regional;
}

QString shortDateText(const QDate& date) {
    return regionalLocale().toString(date, QLocale::ShortFormat);
}

QString shortTimeText(const QTime& time) {
    return regionalLocale().toString(time, QLocale::ShortFormat);
}

}  // namespace foundation::text
