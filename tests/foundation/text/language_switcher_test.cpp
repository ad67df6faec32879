/*
 * Checks the switcher that turns a name into a text: BuildLong makes a 32-bit key from the name,
 * an index built from the database maps the key to a record, and the current language picks the
 * column. Placeholders in the text are filled on the way out. The fixture writes a small database
 * and gives it to a switcher; the tests then change language, file or records and watch what
 * lookups, observers and the stored language setting show. Keys and placeholder rules are tested
 * without a database.
 */
#include "foundation/text/language_switcher.h"
#include "catalogue_fixture.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/build_long.h"
#include "foundation/text/language_settings.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

using namespace foundation::text;
using namespace catalogue_test;

// Name and suffix are joined before the key is formed, so "abc" with no suffix and "a" with "bc"
// share one key. Stored databases contain these numbers, so a change to the rule would make their
// records unfindable.
TEST(BuildLong, KeyVectors) {
    struct Case {
        const char* name;
        const char* suffix;
        std::int32_t key;
    };
    const Case cases[] = {
        {"", "", -1},
        {"abc", "", 402622791},
        {"a", "bc", 402622791},
        {"StResMsgdlgOK", "", 1781555741},
        {"OkBtn", "TButtonTfrmX", 1159786648},
        {"frmX", "TfrmXTfrmX", -1298856},
        {"aa", "", 1073737071},
        {"ba", "", 1073737071},  // the rule is weak: the build refuses names whose keys collide
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildLong(QString::fromUtf8(c.name), QString::fromUtf8(c.suffix)), c.key)
            << c.name << c.suffix;
    }
    // Umlauts count as their Windows-1252 bytes.
    EXPECT_EQ(BuildLong(QStringLiteral("Größe"), QString()), -1743606902);
    // Only the first 255 characters count.
    const QString long255 = QStringLiteral("StResMsgdlgOK").repeated(30).left(255);
    // The 13 letters repeated 30 times give 390, cut to 255. A "Q" behind them is character 256
    // and is ignored; behind 254 characters it is the last one that counts and changes the key.
    EXPECT_EQ(BuildLong(long255, QStringLiteral("Q")), BuildLong(long255, QString()));
    EXPECT_NE(BuildLong(long255.left(254), QStringLiteral("Q")), BuildLong(long255.left(254), QString()));
}

// A lone percent sign stays as it is. Placeholders may touch: in "%Z3%%Z4%" the closing sign of
// the first must not be taken for the opening sign of the second.
TEST(LanguageSwitcher, PlaceholdersAreFilledInOrder) {
    const QString year = QString::number(QDate::currentDate().year());
    const std::pair<QString, QString> cases[] = {
        {"%1% %5%", "Corvada 1.5"},
        {"(c) %6% %9%", "(c) " + year + " Orlentis"},
        {"%Z2%|%2%", "vrg7ger.hlp|vrg7ger.hlp"},
        {"%Z3%%Z4%%Z5%%Z6%%Z7%", QStringLiteral("vrg7eng.hlp").repeated(5)},
        {"%3% %4% %B% %C%", "vrg7eng.hlp vrg7fra.hlp vrg7Port.hlp vrg7Spa.hlp"},
        {"*%A% %SV%/%MV%/%LV%", "*.VRG 1/10/100"},
        {"100 %", "100 %"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(TLanguageSwitcher::Prepare(in), out) << in.toStdString();
    }
    EXPECT_EQ(TLanguageSwitcher::Prepare(QStringLiteral("%Z4%")),
              TLanguageSwitcher::Prepare(QStringLiteral("%3%")));
    // The filled text is limited to 255 characters too, so after 250 letters only the first five
    // of the inserted text remain.
    const QString filled = TLanguageSwitcher::Prepare(QString(250, QLatin1Char('x')) + QStringLiteral("%1%"));
    EXPECT_EQ(filled, QString(250, QLatin1Char('x')) + QStringLiteral("Corva"));
}

// The members are destroyed in reverse order, so the switcher goes before the folder that holds
// its file.
class SwitcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qputenv("VRG_PROGRAM_DIR", dir.path().toUtf8());
        // Each row lists its texts in the order of the languages, German first, and texts left out
        // at the end are empty. "Languages" flags which ones are installed and "SprachenNamen"
        // gives their names. SetRecordStoresTheCurrentLanguageAndAppendsNewKeys counts on exactly
        // five rows.
        path = writeDatabase(
            dir.path(),
            {
                {"Languages", {"TRUE", "true", "", "FALSE", "TRUE", "TRUE"}},
                {"SprachenNamen", {"Deutsch", "English", "Français", "Português", "Fünf", "Sechs"}},
                {"StResMsgdlgOK", {"OK-de", "OK-en"}},
                {"StResHelp", {"Hilfe: %2%", ""}},
                {"LabelTLabelTfrmX", {"Beschriftung", "Label"}},
            });
        switcher.SetFileName(path);
    }

    // Suits names whose key has no suffix. Control texts such as the label need BuildLong with
    // their class and form.
    QString text(const char* name) {
        return switcher.GetString(BuildLong(QString::fromLatin1(name), QString()));
    }

    QTemporaryDir dir;
    QString path;
    TLanguageSwitcher switcher;
};

// An empty column and a missing key are different answers: the first gives an empty text, the
// second the miss marker.
TEST_F(SwitcherTest, LooksTextsUpInTheCurrentLanguage) {
    EXPECT_EQ(text("StResMsgdlgOK"), "OK-de");
    EXPECT_EQ(text("StResHelp"), "Hilfe: vrg7ger.hlp");
    EXPECT_EQ(switcher.GetString(BuildLong("Label", "TLabelTfrmX")), "Beschriftung");
    EXPECT_EQ(text("StResNothing"), kNoStrResFound);
    EXPECT_FALSE(switcher.isOpen()) << "a lookup closes the table it opened";

    switcher.SetCurrentLanguage(lEnglish);
    EXPECT_EQ(text("StResMsgdlgOK"), "OK-en");
    EXPECT_EQ(text("StResHelp"), "") << "an empty column is no miss";
    // getStringDirect takes the language as an argument: the German text comes back although
    // English is current, and the current language stays as it was.
    EXPECT_EQ(switcher.getStringDirect(BuildLong("StResMsgdlgOK", ""), lGerman), "OK-de");
    EXPECT_EQ(switcher.getStringDirect(BuildLong("SprachenNamen", ""), lsechs), "Sechs");
}

// Registering writes the new key into the observer and returns it; -1 stands for "not registered".
// The count is -1 until the first observer is added, but 0 once the last has been removed.
TEST_F(SwitcherTest, LanguageChangeIsStoredAndToldToEveryObserverOnce) {
    std::vector<QString> calls;
    LanguageObserver a{
        [&](TLanguageSwitcher& s) { calls.push_back("a" + QString::number(s.CurrentLanguage())); }, -1,
        "frmA"};
    LanguageObserver b{[&](TLanguageSwitcher&) { calls.push_back("b"); }, -1, "frmB"};
    EXPECT_EQ(switcher.GetNotifyCount(), -1);
    const std::int16_t ka = switcher.addLanguageChanged(a);
    const std::int16_t kb = switcher.addLanguageChanged(b);
    EXPECT_NE(ka, kb);
    EXPECT_EQ(a.key, ka);
    EXPECT_EQ(switcher.addLanguageChanged(a), -1) << "a registered key is not added twice";
    EXPECT_EQ(switcher.GetNotifyCount(), 2);

    // The second call changes nothing and must stay silent. The "2" in "a2" is lFrench, so the new
    // language is already current while the observers are being called.
    switcher.SetCurrentLanguage(lFrench);
    switcher.SetCurrentLanguage(lFrench);
    EXPECT_EQ(calls, (std::vector<QString>{"a2", "b"}));
    EXPECT_EQ(readCurrentLanguageSetting(foundation::settings::returnIniFile()), "LFrench");

    switcher.delLanguageChanged(ka);
    switcher.SetCurrentLanguage(lGerman);
    EXPECT_EQ(calls, (std::vector<QString>{"a2", "b", "b"}));
    EXPECT_EQ(readCurrentLanguageSetting(foundation::settings::returnIniFile()), "LGerman");
    switcher.delLanguageChanged(kb);
    EXPECT_EQ(switcher.GetNotifyCount(), 0);
}

// Observers are called in the order of registration, so a removes b before b's turn. The
// notification must look again at who is still registered; a list copied beforehand would still
// call b.
TEST_F(SwitcherTest, AnObserverMayUnregisterAnotherWhileBeingCalled) {
    int bCalls = 0;
    LanguageObserver b{[&](TLanguageSwitcher&) { ++bCalls; }, -1, "frmB"};
    // The key is read when the callback runs. At this point it is still -1, and addLanguageChanged
    // fills it in below.
    LanguageObserver a{[&](TLanguageSwitcher& s) { s.delLanguageChanged(b.key); }, -1, "frmA"};
    switcher.addLanguageChanged(a);
    switcher.addLanguageChanged(b);
    switcher.SetCurrentLanguage(lEnglish);
    EXPECT_EQ(bCalls, 0);
    EXPECT_EQ(switcher.GetNotifyCount(), 1);
}

// Of the six flags French is empty and the fourth is FALSE, which leaves German, English, the
// fifth and the sixth. The sixth is dropped although its flag is TRUE, so three remain.
TEST_F(SwitcherTest, InstalledLanguagesNeverOfferTheSixth) {
    TLR got;
    int calls = 0;
    switcher.getInstalledLanguages([&](TLanguageSwitcher&, const TLR& languages) {
        got = languages;
        ++calls;
    });
    ASSERT_EQ(calls, 1);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].language, lGerman);
    EXPECT_EQ(got[0].name, "Deutsch");
    EXPECT_EQ(got[1].language, lEnglish) << "\"true\" counts in any letter case";
    EXPECT_EQ(got[2].language, lFuenf);
    EXPECT_EQ(got[2].name, "Fünf");

    TLanguageSwitcher none;
    none.SetFileName(writeDatabase(dir.path(), {{"Languages", {"FALSE"}}}, "NONE.DBF"));
    none.getInstalledLanguages([&](TLanguageSwitcher&, const TLR&) { ++calls; });
    EXPECT_EQ(calls, 1) << "no installed language: no call";
}

// The index lives as long as the file name stays the same. Going to another name and back is what
// forces a new one, and that other file need not exist.
TEST_F(SwitcherTest, SettingTheSameFileNameAgainDoesNotRebuildTheIndex) {
    // Replace the file behind the switcher's back: only a rebuilt index would find the new name.
    writeDatabase(dir.path(), {{"StResNew", {"neu"}}});
    switcher.SetFileName(path);
    EXPECT_EQ(text("StResNew"), kNoStrResFound);
    switcher.SetFileName(dir.filePath("OTHER"));
    switcher.SetFileName(path);
    EXPECT_EQ(text("StResNew"), "neu");
}

// The request holds for one change only: the flag is off again after the observers have been told,
// and the next change needs a new request.
TEST_F(SwitcherTest, FileChangeIsToldOnlyWhenAskedFor) {
    int calls = 0;
    LanguageObserver o{[&](TLanguageSwitcher&) { ++calls; }, -1, "frm"};
    switcher.addLanguageChanged(o);
    switcher.SetFileName(writeDatabase(dir.path(), {}, "B.DBF"));
    EXPECT_EQ(calls, 0);
    switcher.SetDoFireOnFileChange(true);
    switcher.SetFileName(path);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(switcher.DoFireOnFileChange());
}

// The skipped record still takes up its place in the file. StResC must map to record 2, not 1, or
// the lookup would return the text of StResB.
TEST_F(SwitcherTest, ANonNumericKeyIsSkippedAndTheRestIsIndexed) {
    std::vector<LanguageRecord> records = {makeLanguageRecord("StResA", {"A"}),
                                           makeLanguageRecord("StResB", {"B"}),
                                           makeLanguageRecord("StResC", {"C"})};
    records[1][kCompIndexField - 1] = "12x";
    switcher.SetFileName(writeBytes(dir.filePath("BAD.DBF"), languageDatabaseImage(records)));
    EXPECT_EQ(text("StResA"), "A");
    EXPECT_EQ(text("StResB"), kNoStrResFound);
    EXPECT_EQ(text("StResC"), "C");
}

// The old index has to go even when the new file cannot be opened, otherwise the key would still
// lead to a record number of the previous database.
TEST_F(SwitcherTest, AMissingDatabaseGivesNoTextsAndNoStaleOnes) {
    EXPECT_EQ(text("StResMsgdlgOK"), "OK-de");
    switcher.SetFileName(dir.filePath("MISSING"));
    EXPECT_EQ(text("StResMsgdlgOK"), kNoStrResFound);
    EXPECT_EQ(switcher.SearchDataBase(BuildLong("StResMsgdlgOK", "")), -1);
}

// SetRecord takes a whole record but, for an existing key, writes only what belongs to the current
// language. An unknown key is appended, which turns five records into six.
TEST_F(SwitcherTest, SetRecordStoresTheCurrentLanguageAndAppendsNewKeys) {
    ASSERT_TRUE(switcher.Open());
    switcher.SetCurrentLanguage(lEnglish);
    LanguageRecord r;
    r[kCompNameField - 1] = "StResMsgdlgOK";
    r[kCompIndexField - 1] = QString::number(BuildLong("StResMsgdlgOK", ""));
    r[kStrIndexField - 1] = "999";
    r[kLanguageField - 1] = "ignored";
    // Field numbers start at 1 and array elements at 0, so kLanguageField - 1 is the German text
    // and kLanguageField the English one beside it.
    r[kLanguageField] = "Okay";
    switcher.SetRecord(BuildLong("StResMsgdlgOK", ""), r);

    const std::int32_t newKey = BuildLong("StResNeu", "");
    LanguageRecord n;
    n[kCompNameField - 1] = "StResNeu";
    n[kCompIndexField - 1] = QString::number(newKey);
    n[kLanguageField] = "New";
    switcher.SetRecord(newKey, n);
    EXPECT_EQ(switcher.RecordCount(), 6);
    // Found without setting the file name again, so appending also enters the key in the index.
    EXPECT_EQ(text("StResNeu"), "New");
    switcher.Close();

    // A second switcher builds its index from the file, which shows that the records were stored
    // and not merely kept in memory.
    TLanguageSwitcher reread;
    reread.SetFileName(path);
    const LanguageRecord ok = reread.GetRecord(BuildLong("StResMsgdlgOK", ""));
    EXPECT_EQ(ok[kLanguageField - 1], "OK-de") << "other languages keep their text";
    EXPECT_EQ(ok[kLanguageField], "Okay");
    EXPECT_NE(ok[kStrIndexField - 1], "999") << "the German key is stored only in German";
    EXPECT_EQ(reread.GetRecord(newKey)[kCompNameField - 1], "StResNeu");
    EXPECT_EQ(reread.GetRecord(BuildLong("StResNothing", "")), LanguageRecord{});
}

// Names are read in any letter case, and an unknown or empty setting falls back on German. The
// loop makes sure that what is written for each language reads back as the same one.
TEST(LanguageSetting, NamesAndTheirValues) {
    EXPECT_EQ(languageFromSetting("lFrench"), lFrench);
    EXPECT_EQ(languageFromSetting("LFRENCH"), lFrench);
    EXPECT_EQ(languageFromSetting("lsechs"), lsechs);
    EXPECT_EQ(languageFromSetting("Klingon"), lGerman);
    EXPECT_EQ(languageFromSetting(""), lGerman);
    for (int l = 0; l < kLanguageCount; ++l) {
        EXPECT_EQ(languageFromSetting(languageSettingName(static_cast<ALanguage>(l))), l);
    }
    EXPECT_EQ(languageSettingName(lFuenf), "LFuenf");
}
