#pragma once
// Dates written in words ("Mittwoch, 16. Dezember 2026") speak the program's language, not the
// language of the machine's locale: a German program on an English system still writes German day and
// month names. Numbers keep following the machine's locale.

#include <QDate>
#include <QTime>
#include <QLocale>
#include <QString>

namespace foundation::text {

// The day and month names of the printouts' headers and of the long date pickers.
inline constexpr const char* kDateInWordsFormat = "dddd, d. MMMM yyyy";

// The locale of the program's current language (German while no language database is in use); the
// machine's locale for a language the program knows no locale of.
QLocale programLocale();

// date in kDateInWordsFormat with the names of the program's language.
QString dateInWords(const QDate& date);

// The locale of dates and times written in the short format: the machine's regional settings; where
// the machine has none (the C locale, which writes "16 Dec 2026"), the locale of the program's
// language, so that a German program never writes English month names.
QLocale regionalLocale();
QString shortDateText(const QDate& date);
QString shortTimeText(const QTime& time);

}  // namespace foundation::text
