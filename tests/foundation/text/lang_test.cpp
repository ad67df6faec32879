/*
 * Checks the text lookup that the program calls by numeric id and name, with and without a
 * language database. While at least one CatalogueUser lives, LangClass() holds one shared
 * TLanguageSwitcher and the texts come from its database; without one, built-in German texts
 * answer. GetText falls back on the built-in texts, while GetDBaseText gives an empty string on a
 * miss. Each test therefore creates its user first, gives the switcher a file and then asks
 * through the free functions.
 */
#include "foundation/text/lang.h"
#include "catalogue_fixture.h"
#include "foundation/text/catalogue_user.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace foundation::text;
using namespace catalogue_test;

// Gives each test an empty folder of its own through VRG_PROGRAM_DIR, so that files left by one
// test do not reach the next.
class LangTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qputenv("VRG_PROGRAM_DIR", dir.path().toUtf8());
    }
    QTemporaryDir dir;
};

// The name is tried first and the id second. An unknown name with id 1186 gives that id's text,
// with id 0 nothing, and a known name needs no id at all.
TEST_F(LangTest, WithoutADatabaseTheBuiltInGermanTextsAnswer) {
    // A switcher left over from an earlier test would answer in place of the built-in texts.
    ASSERT_EQ(LangClass().Switcher(), nullptr);
    EXPECT_EQ(GetText(1192, "StResMsgdlgOK"), "OK");
    EXPECT_EQ(GetText(1189, "StResMsgdlgConfirm"), QStringLiteral("Bestätigung"));
    EXPECT_EQ(GetText(1186, "StResNameNotInTheSource"), "Warnung") << "the numeric id is the fallback";
    EXPECT_EQ(GetText(0, "StResNameNotInTheSource"), "");
    EXPECT_EQ(GetText(1414, "StResIxonCantStart").count(QLatin1Char('\r')), 1);
    EXPECT_TRUE(GetText(0, "Label3TLabelTfrmInfoDlg").startsWith(QStringLiteral("© 2")))
        << "placeholders filled";
    EXPECT_EQ(GetDBaseText("StResMsgdlgOK"), "") << "database texts have no built-in fallback";
}

// The user's block limits the life of the switcher. The callback count is still 1 after
// SetFileName, Open and the language change, so only the change itself calls the user.
TEST_F(LangTest, TextsFollowTheLanguageWhileATranslatorLives) {
    int changes = 0;
    {
        CatalogueUser user("frmTest", [&](TLanguageSwitcher&) { ++changes; });
        user.switcher().SetFileName(generatedDatabase());
        ASSERT_TRUE(user.switcher().Open());
        EXPECT_EQ(GetText(1192, "StResMsgdlgOK"), "OK");
        EXPECT_EQ(GetText(1189, "StResMsgdlgConfirm"), QStringLiteral("Bestätigung"))
            << "umlaut through code page 850";
        user.switcher().SetCurrentLanguage(lEnglish);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(GetText(1189, "StResMsgdlgConfirm"), "Confirmation");
        EXPECT_EQ(GetText(1192, "StResNoSuchText"), "OK") << "a name without record falls back on its id";
        EXPECT_EQ(GetText(0, "StResNoSuchText"), "") << "never the miss marker";
        EXPECT_EQ(GetDBaseText("StResNoSuchText"), "");
    }
    EXPECT_EQ(LangClass().Switcher(), nullptr) << "the last user frees the switcher";
}

// Stored texts hold a backslash and a letter, not real line breaks. In "a\nb|c|d\Ne" both \n and
// \N become a carriage return, the first bar becomes a blank and the second stays. The sensor
// break text is replaced only when the whole text matches; a trailing "!" is enough to leave it
// alone.
TEST_F(LangTest, BarsLineBreaksAndTheSensorBreakRule) {
    const QString path =
        writeDatabase(dir.path(), {
                                      {"StResBars", {"a\\nb|c|d\\Ne", "x"}},
                                      {"StResBruch", {QStringLiteral("Aktueller Fühlerbruch")}},
                                      {"StResBruch2", {QStringLiteral("Aktueller Fühlerbruch!")}},
                                      {"StResEmptyEnglish", {"nur deutsch", ""}},
                                      {"StResLegend", {"Mittelwert", "Mean|value"}},
                                  });
    CatalogueUser user("frmTest", nullptr);
    user.switcher().SetFileName(path);
    EXPECT_EQ(GetText(0, "StResBars"), "a\rb c|d\re");
    EXPECT_EQ(GetText(0, "StResBruch"), QStringLiteral("aktueller Fühlerbruch oder OFF"));
    EXPECT_EQ(GetText(0, "StResBruch2"), QStringLiteral("Aktueller Fühlerbruch!"));
    EXPECT_EQ(GetDBaseText("StResBruch"), QStringLiteral("Aktueller Fühlerbruch"))
        << "the rule is GetText's alone";

    user.switcher().SetCurrentLanguage(lEnglish);
    EXPECT_EQ(GetText(0, "StResEmptyEnglish"), "") << "an empty column gives the fallback, here none";
    EXPECT_EQ(GetText(1192, "StResEmptyEnglish"), "OK");
    EXPECT_EQ(GetDBaseText("StResLegend"), "Mean value");

    // A stored text is recognised in whatever language it was saved.
    EXPECT_EQ(GetDBaseTextLanguageIndependant("StResLegend", "MITTELWERT"), "Mittelwert");
    // The comparison ignores letter case and takes place after the bar has become a blank, so
    // "mean value" finds "Mean|value". The result is the database's spelling, not the caller's.
    EXPECT_EQ(GetDBaseTextLanguageIndependant("StResLegend", "mean value"), "Mean value");
    EXPECT_EQ(GetDBaseTextLanguageIndependant("StResLegend", "Median"), "");
    EXPECT_EQ(GetDBaseTextLanguageIndependant("StResUnknown", "Mittelwert"), "");
}

// The shared_ptr held here does not count as a user. When the last CatalogueUser goes, LangClass()
// gives null although the object lives on through this pointer. A user without a callback still
// counts in GetNotifyCount.
TEST_F(LangTest, TheSwitcherLivesWhileAnyUserDoes) {
    auto first = std::make_unique<CatalogueUser>("frmA", nullptr);
    const std::shared_ptr<TLanguageSwitcher> shared = LangClass().Switcher();
    {
        CatalogueUser second("frmB", nullptr);
        EXPECT_EQ(&second.switcher(), shared.get()) << "one switcher per process";
        EXPECT_EQ(shared->GetNotifyCount(), 2);
    }
    EXPECT_EQ(LangClass().Switcher(), shared);
    first.reset();
    EXPECT_EQ(LangClass().Switcher(), nullptr);
    EXPECT_EQ(shared->GetNotifyCount(), 0) << "a reader still holding it can finish";
}

TEST_F(LangTest, InstalledLanguagesOfTheGeneratedDatabase) {
    CatalogueUser user("frmSprache", nullptr);
    user.switcher().SetFileName(generatedDatabase());
    TLR languages;
    // The callback runs before the call returns and copies the list out. With no installed
    // language it would not run, and the size check stops the test before an empty list is
    // indexed.
    LangClass().getInstalledLanguages([&](TLanguageSwitcher&, const TLR& l) { languages = l; });
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_EQ(languages[0].name, "Deutsch");
    EXPECT_EQ(languages[1].name, "English");
}
