/*
 * Carries the fixed memo texts of a report into the text catalogue and back. Both directions use
 * the same key and meet in Run, where mode_ picks storing (0) or replacing (1). A language change
 * arrives through the observer user_ and leads to replacing, while SetCollect(true) leads to
 * storing. A run needs a report and an open text database, which it opens itself when necessary.
 */
#include "reports/print/form/form_translation.h"

#include "foundation/text/language_switcher.h"

namespace reports::print::form {
namespace {

constexpr int kMaxKeyLength = 255;

QString withoutTrailingBreaks(QString text) {
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) {
        text.chop(1);
    }
    return text;
}

bool takesPart(const FormObject& memo) {
    return !memo.text().contains(QLatin1Char('['));
}

// Opens the text database for a run when it is closed, and closes it again however the run ends.
class OpenForRun {
public:
    // An already open database skips the Open call and leaves opened_ false, so the destructor
    // closes only what this object opened.
    explicit OpenForRun(foundation::text::TLanguageSwitcher& s) : s_(s), opened_(!s.isOpen() && s.Open()) {}
    ~OpenForRun() {
        if (opened_) {
            s_.Close();
        }
    }
    OpenForRun(const OpenForRun&) = delete;
    OpenForRun& operator=(const OpenForRun&) = delete;
    bool ready() const { return s_.isOpen(); }

private:
    foundation::text::TLanguageSwitcher& s_;
    bool opened_;
};

}  // namespace

QString reportTextKey(const QString& ownerClass, const FormReport& report, const FormObject& memo) {
    return (ownerClass + FormReport::ClassName() + report.Name() + memo.name).left(kMaxKeyLength);
}

std::vector<std::pair<QString, QString>> reportTexts(const QString& ownerClass, FormReport& report) {
    std::vector<std::pair<QString, QString>> texts;
    report.forEachMemo([&](FormObject& memo) {
        const QString text = withoutTrailingBreaks(memo.text());
        const QString key = reportTextKey(ownerClass, report, memo);
        if (takesPart(memo) && !key.isEmpty() && !text.isEmpty()) {
            texts.emplace_back(key, text);
        }
    });
    return texts;
}

// ownerClass_ is declared before user_ and so is already filled when user_ reads it. The callback
// holds this, so a copied object would still notify the original.
TFReportIterator::TFReportIterator(QString ownerClass)
    : ownerClass_(std::move(ownerClass)),
      user_(ownerClass_.isEmpty() ? QStringLiteral("TFReportIterator") : ownerClass_,
            [this](foundation::text::TLanguageSwitcher&) { LanguageChanged(); }) {}

void TFReportIterator::SetCollect(bool value) {
    collect_ = value;
    if (collect_) {
        mode_ = 0;
        Run();
        collect_ = false;
    }
}

void TFReportIterator::LanguageChanged() {
    foundation::text::TLanguageSwitcher& s = user_.switcher();
    if (s.FileName().isEmpty()) {
        return;
    }
    runTranslate();
}

void TFReportIterator::runTranslate() {
    mode_ = 1;
    Run();
}

void TFReportIterator::Run() {
    using foundation::text::TLanguageSwitcher;
    TLanguageSwitcher& s = user_.switcher();
    const OpenForRun open(s);
    if (report_ == nullptr || !open.ready()) {
        return;
    }
    if (mode_ == 0) {
        for (const auto& [key, text] : reportTexts(ownerClass_, *report_)) {
            const std::int32_t k = TLanguageSwitcher::BuildLong(key, QString());
            // Reading the stored record first keeps its texts in the other languages; only the
            // three head fields and the current language's field are replaced.
            foundation::text::LanguageRecord record = s.GetRecord(k);
            record[0] = key;
            record[1] = QString::number(k);
            record[2] = QString::number(TLanguageSwitcher::BuildLong(QString(), text));
            // Language texts start at field 3, so a language numbered 1 lands in field 4.
            record[3 + static_cast<int>(s.CurrentLanguage())] = text;
            s.SetRecord(k, record);
        }
        return;
    }
    report_->forEachMemo([&](FormObject& memo) {
        const QString key = reportTextKey(ownerClass_, *report_, memo);
        if (!takesPart(memo) || key.isEmpty()) {
            return;
        }
        const QString text = s.GetString(TLanguageSwitcher::BuildLong(key, QString()));
        // A key without an entry leaves the layout's text as it is, and so does a blank entry
        // unless useBlankAsCaption_ is set.
        if (text == foundation::text::kNoStrResFound || (text.trimmed().isEmpty() && !useBlankAsCaption_)) {
            return;
        }
        memo.setText(text);
    });
}

}  // namespace reports::print::form
