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
        QLocale::setDefault(c.machine);
        std::unique_ptr<CatalogueUser> user;
        if (c.language) {
            user = std::make_unique<CatalogueUser>(QStringLiteral("frmTest"), nullptr);
            user->switcher().SetCurrentLanguage(*c.language);
        }
        EXPECT_EQ(dateInWords(QDate(2026, 12, 16)), QString::fromUtf8(c.text));
    }
    QLocale::setDefault(saved);
}
