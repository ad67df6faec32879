// Dates in words take their day and month names from the program's language, whatever the machine's
// locale says.
#include "foundation/text/date_words.h"
#include "foundation/text/catalogue_user.h"
#include "foundation/text/lang.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace foundation::text;

namespace {

// The machine's locale, and the language the program speaks: none is the program without a language
// database in use; the returned user keeps the chosen language while it lives.
std::unique_ptr<CatalogueUser> speak(const QLocale& machine, std::optional<ALanguage> language) {
    QLocale::setDefault(machine);
    if (!language)
        return nullptr;
    auto user = std::make_unique<CatalogueUser>(QStringLiteral("frmTest"), nullptr);
    user->switcher().SetCurrentLanguage(*language);
    return user;
}

}  // namespace

TEST(DateWordsTest, NamesFollowTheProgramsLanguageNotTheMachinesLocale) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("VRG_PROGRAM_DIR", dir.path().toUtf8());
    const QLocale saved;
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const struct {
        const char* what;
        QLocale machine;
        std::optional<ALanguage> language;  // none: no language database in use
        const char* text;
    } cases[] = {
        {"German program on an English machine", english, std::nullopt, "Mittwoch, 16. Dezember 2026"},
        {"German chosen on an English machine", english, lGerman, "Mittwoch, 16. Dezember 2026"},
        {"English chosen on a German machine", german, lEnglish, "Wednesday, 16. December 2026"},
        {"French chosen", english, lFrench, "mercredi, 16. décembre 2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<CatalogueUser> user = speak(c.machine, c.language);
        EXPECT_EQ(dateInWords(QDate(2026, 12, 16)), QString::fromUtf8(c.text));
    }
    QLocale::setDefault(saved);
}

// Dates in the short format follow the machine's regional settings; a machine without any (the C
// locale, which would write "16 Dec 2026") gets the program's language instead.
TEST(DateWordsTest, ShortDatesFollowTheRegionalSettingsOrElseTheProgramsLanguage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("VRG_PROGRAM_DIR", dir.path().toUtf8());
    const QLocale saved;
    const struct {
        const char* what;
        QLocale machine;
        std::optional<ALanguage> language;
        const char* date;
        const char* time;
    } cases[] = {
        {"no regional settings, German program", QLocale::c(), std::nullopt, "16.12.26", "14:05"},
        {"no regional settings, English chosen", QLocale::c(), lEnglish, "16/12/2026", "14:05"},
        {"German settings, English chosen", QLocale(QLocale::German, QLocale::Germany), lEnglish, "16.12.26", "14:05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<CatalogueUser> user = speak(c.machine, c.language);
        EXPECT_EQ(shortDateText(QDate(2026, 12, 16)), QString::fromUtf8(c.date));
        EXPECT_EQ(shortTimeText(QTime(14, 5)), QString::fromUtf8(c.time));
    }
    QLocale::setDefault(saved);
}
