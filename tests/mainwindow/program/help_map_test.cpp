/*
 * Checks how a help context number becomes a page number and how that number becomes a file in the
 * help folder. MapData is tried with the language given and with the language taken from the
 * current switcher; the folder test writes small files and looks at which one is picked.
 */
#include "mainwindow/program/help_map.h"

#include "foundation/settings/program_dir_fixture.h"
#include "foundation/text/catalogue_user.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

TEST(HelpMap, MapsContextNumbersToHelpPages) {
    struct Case {
        std::int32_t context;
        bool german;
        std::int32_t page;
    };
    // Contexts 220 to 222 keep their own number as the page in German; in another language 220 and
    // 221 fall back to page 1, as 5, 0 and -3 do here.
    const std::vector<Case> cases = {
        {2010, true, 195}, {8115, true, 32}, {8120, false, 32}, {110, false, 10},  {1621, true, 300},
        {16000, true, 122}, {225, false, 225}, {220, true, 220}, {221, true, 221}, {222, true, 222},
        {221, false, 1},   {220, false, 1},   {5, true, 1},     {0, true, 1},     {-3, false, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapData(c.context, c.german), c.page) << c.context << (c.german ? " German" : " other");
}

class HelpPages : public ProgramDirTest {
protected:
    void page(const QString& name) {
        QDir().mkpath(folder() + "Hilfe");
        writeFile(folder() + "Hilfe/" + name, "<html></html>");
    }
};

TEST_F(HelpPages, TheLanguageDecidesTheGermanOnlyPages) {
    EXPECT_FALSE(IsGerman());  // no language switcher: not German
    EXPECT_EQ(MapData(221), 1);
    {
        foundation::text::CatalogueUser user(QStringLiteral("test"), [](foundation::text::TLanguageSwitcher&) {});
        EXPECT_TRUE(IsGerman());
        EXPECT_EQ(MapData(221), 221);
        user.switcher().SetCurrentLanguage(foundation::text::lEnglish);
        EXPECT_FALSE(IsGerman());
        EXPECT_EQ(MapData(221), 1);
        user.switcher().SetCurrentLanguage(foundation::text::lGerman);
    }
}

TEST_F(HelpPages, APageIsAnHtmlPageOrElseAPdfInTheHelpFolder) {
    EXPECT_EQ(helpFolder(), folder() + "Hilfe/");
    const QString help = helpFolder();
    EXPECT_EQ(helpPageForContext(help, 2010, true), "");
    EXPECT_EQ(helpIndexPage(help), "");
    page("195.HTML");
    page("32.pdf");
    page("32.html");
    page("1.pdf");
    page("index.pdf");
    // 2010 maps to page 195, found despite its upper-case ending; 8120 maps to 32, where the HTML
    // page wins over the PDF; 221 outside German maps to 1, which exists only as a PDF.
    EXPECT_EQ(helpPageForContext(help, 2010, true), help + "195.HTML");
    EXPECT_EQ(helpPageForContext(help, 8120, true), help + "32.html");
    EXPECT_EQ(helpPageForContext(help, 221, false), help + "1.pdf");
    EXPECT_EQ(helpIndexPage(help), help + "index.pdf");
}

}  // namespace
}  // namespace mainwindow
