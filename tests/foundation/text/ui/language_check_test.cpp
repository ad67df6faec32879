// Texts of the other language in a window: found by the catalogue, except the texts the window keeps
// in every language on purpose.

#include "foundation/text/ui/language_check.h"

#include "foundation/text/ui/widget_fixture.h"
#include "foundation/text/ui/widget_texts.h"

#include <QDialog>
#include <QRadioButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace foundation::text::ui {
namespace {

// The texts are read as UTF-8, so umlauts may be written directly in the literals; the name is
// read as Latin-1 and should stay ASCII.
CatalogueRow row(const char* name, const char* german, const char* english) {
    CatalogueRow r;
    r.name = QString::fromLatin1(name);
    r.texts[lGerman] = QString::fromUtf8(german);
    r.texts[lEnglish] = QString::fromUtf8(english);
    return r;
}

TEST(LanguageCheck, FindsTheOtherLanguageButNotATextKeptInEveryLanguage) {
    catalogue_test::ensureApplication();
    // Both rows differ between the languages, so either German caption would count as foreign in
    // an English window. Only the tag set below tells the two buttons apart.
    const ForeignTextFinder finder({row("StResClose", "Schliessen", "Close"), row("StResGerman", "Deutsch", "German")},
                                   lGerman, lEnglish);
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    auto* close = new QRadioButton(QStringLiteral("Schliessen"));
    close->setObjectName(QStringLiteral("btnClose"));
    auto* ownName = new QRadioButton(QStringLiteral("Deutsch"));
    ownName->setObjectName(QStringLiteral("rbGerman"));
    // A language's own name is shown the same in every language, so "Deutsch" is tagged to be
    // passed over although the catalogue has "German" for it.
    ownName->setProperty(kTagProperty, kKeepDesignedTexts);
    layout->addWidget(close);
    layout->addWidget(ownName);

    const std::vector<ShownText> foreign = finder.foreignIn(window, lEnglish);
    ASSERT_EQ(foreign.size(), 1u);
    EXPECT_EQ(foreign[0].owner, close);
    // The same window judged as German has nothing foreign, since both captions are the
    // catalogue's German texts.
    EXPECT_TRUE(finder.foreignIn(window, lGerman).empty());
}

}  // namespace
}  // namespace foundation::text::ui
