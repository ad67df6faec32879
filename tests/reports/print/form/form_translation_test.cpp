// The memo texts of form reports in the current language, and collected into the catalogue.
#include "reports/print/form/form_translation.h"

#include "foundation/settings/program_dir_fixture.h"
#include "foundation/text/build_long.h"
#include "foundation/text/catalogue_fixture.h"
#include "foundation/text/lang.h"
#include "foundation/text/language_switcher.h"

#include <gtest/gtest.h>

namespace reports::print::form {
namespace {

using foundation::text::lEnglish;
using foundation::text::lGerman;

// The owner's name is the first part of every catalogue key, so iterators created with the same
// name share their entries.
const QString kOwner = QStringLiteral("TfrmTest");

// One memo for each case: a normal text, one whose entry is blank, one made of variables, and one
// with trailing line breaks that has no entry.
std::unique_ptr<FormReport> layout() {
    auto r = std::make_unique<FormReport>(QStringLiteral("frReport1"));
    FormBand& b = r->addBand(BandKind::PageHeader, QStringLiteral("Band1"), 100);
    b.memo(QStringLiteral("Memo1"), 0, 0, 100, 50, QStringLiteral("Minimum"));
    b.memo(QStringLiteral("Memo2"), 0, 0, 100, 50, QStringLiteral("Layout"));
    b.memo(QStringLiteral("Memo3"), 0, 0, 100, 50, QStringLiteral("[PAGE#]/[TOTALPAGES]"));
    b.memo(QStringLiteral("Memo4"), 0, 0, 100, 50, QStringLiteral("Text\r\n\r\n"));
    return r;
}

// Builds the key from owner, report and memo, for example TfrmTestTfrReportfrReport1Memo1. The
// report name is fixed here and must match the one given in layout().
QString key(const QString& memo) {
    return kOwner + QStringLiteral("TfrReportfrReport1") + memo;
}

class FormTranslation : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        // Each entry holds the German text, then the English one. Memo3 has an entry although its
        // text is all variables, so the test can show that the entry is not applied.
        database = catalogue_test::writeDatabase(
            folder(), {{key(QStringLiteral("Memo1")), {QStringLiteral("Minimum"), QStringLiteral("Least")}},
                       {key(QStringLiteral("Memo2")), {QStringLiteral("   "), QStringLiteral("   ")}},
                       {key(QStringLiteral("Memo3")), {QStringLiteral("Seite"), QStringLiteral("Page")}}});
    }
    // Index into the first band, counted from 0: memo(r, 0) is Memo1.
    static QString memo(FormReport& r, int i) {
        return r.bands().front().objects[static_cast<std::size_t>(i)].text();
    }

    QString database;
};

TEST_F(FormTranslation, TranslatesOnLoadAndOnEveryLanguageChange) {
    auto first = layout();
    auto second = layout();
    TFReportIterator one(kOwner);
    TFReportIterator two(kOwner);  // a second form of the same class
    one.SetReport(first.get());
    two.SetReport(second.get());
    foundation::text::TLanguageSwitcher& s = *foundation::text::LangClass().Switcher();
    s.SetFileName(database);
    // Only the first iterator gets Loaded(). The second report must still follow the language
    // change below, which shows that the change itself reaches every attached iterator.
    one.Loaded();
    EXPECT_EQ(memo(*first, 0), QStringLiteral("Minimum"));
    s.SetCurrentLanguage(lEnglish);
    for (FormReport* r : {first.get(), second.get()}) {
        EXPECT_EQ(memo(*r, 0), QStringLiteral("Least")) << "both forms share the entry";
        EXPECT_EQ(memo(*r, 1), QStringLiteral("Layout")) << "a blank entry keeps the layout's text";
        EXPECT_EQ(memo(*r, 2), QStringLiteral("[PAGE#]/[TOTALPAGES]")) << "variables are never touched";
    }
    s.SetCurrentLanguage(lGerman);
    EXPECT_EQ(memo(*first, 0), QStringLiteral("Minimum")) << "again after the next change";

    // The switch alone does not alter the texts, so a run is started by hand. Memo2's entry is
    // three blanks, hence the comparison after trimming.
    one.SetUseBlankAsCaption(true);
    one.runTranslate();
    EXPECT_TRUE(memo(*first, 1).trimmed().isEmpty()) << "with UseBlankAsCaption the memo becomes blank";
    EXPECT_FALSE(s.isOpen()) << "a run closes what it opened";
}

TEST_F(FormTranslation, CollectStoresTheTextsWithoutTrailingBreaks) {
    auto r = layout();
    const auto texts = reportTexts(kOwner, *r);
    // Three of the four memos are left, in layout order, so the last is Memo4 with its two line
    // breaks cut off.
    ASSERT_EQ(texts.size(), 3u) << "the memo with variables takes no part";
    EXPECT_EQ(texts.back(), std::make_pair(key(QStringLiteral("Memo4")), QStringLiteral("Text")));

    TFReportIterator it(kOwner);
    it.SetReport(r.get());
    foundation::text::TLanguageSwitcher& s = *foundation::text::LangClass().Switcher();
    s.SetFileName(database);
    it.SetCollect(true);
    // Collecting happens inside SetCollect(true) itself. Afterwards the flag reads false and the
    // mode is 0 again, so the iterator is not left in collecting mode.
    EXPECT_FALSE(it.Collect());
    EXPECT_EQ(it.Mode(), 0);
    // The record number is computed from the key, so the test can find the new entry without
    // searching. The record carries the key, that number as text and the collected text.
    const std::int32_t k = foundation::text::BuildLong(key(QStringLiteral("Memo4")), QString());
    const foundation::text::LanguageRecord record = s.GetRecord(k);
    EXPECT_EQ(record[0], key(QStringLiteral("Memo4")));
    EXPECT_EQ(record[1], QString::number(k));
    EXPECT_EQ(record[3], QStringLiteral("Text"));
    EXPECT_EQ(s.GetString(k), QStringLiteral("Text"));
}

}  // namespace
}  // namespace reports::print::form
