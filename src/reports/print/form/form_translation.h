#pragma once
// `TFReportIterator`: the fixed texts of a form report (column heads, labels) in the current language.
// The form translation of the catalogue does not reach the memos of a report, so the iterator walks
// them: on loading and at every language change it replaces each memo's text by the catalogue's text
// for the current language; in collect mode it writes the memos' texts into the catalogue instead.
//
// A memo's catalogue key is the class name of the form the report sits on, the report's class name
// ("TfrReport"), the report's name and the memo's name, joined and cut to 255 characters
// ("TfrmMKTReportTfrReportMKTReportMemo12"): two forms of one class share their entries. Memos whose
// text holds "[" (variables, expressions) are never touched.
//
// Main thread only.

#include "foundation/text/catalogue_user.h"
#include "reports/print/form/form_report.h"

#include <QString>

#include <utility>
#include <vector>

namespace reports::print::form {

// The catalogue key of a memo of the report on a form of class ownerClass.
QString reportTextKey(const QString& ownerClass, const FormReport& report, const FormObject& memo);

// What collect mode stores: the key and the text (trailing line breaks removed) of every memo that
// takes part, in layout order.
std::vector<std::pair<QString, QString>> reportTexts(const QString& ownerClass, FormReport& report);

class TFReportIterator {
public:
    // ownerClass: the class name of the form the iterator sits on; empty without one. Registers with
    // the text catalogue as a language observer until destroyed.
    explicit TFReportIterator(QString ownerClass);
    TFReportIterator(const TFReportIterator&) = delete;
    TFReportIterator& operator=(const TFReportIterator&) = delete;

    FormReport* Report() const { return report_; }
    void SetReport(FormReport* report) { report_ = report; }
    bool UseBlankAsCaption() const { return useBlankAsCaption_; }
    // True: a catalogue text of blanks replaces the layout's text; false (the default): it counts as no
    // text and the layout's text stays.
    void SetUseBlankAsCaption(bool value) { useBlankAsCaption_ = value; }
    bool Collect() const { return collect_; }
    // True collects the report's texts into the catalogue at once; Collect then reads false again.
    void SetCollect(bool value);

    // After the form is built: translates once.
    void Loaded() { LanguageChanged(); }
    // The observer call: translates when the text database can be opened.
    void LanguageChanged();
    void runTranslate();

    int Mode() const { return mode_; }
    std::int16_t ObserverKey() const { return user_.observerKey(); }

private:
    void Run();

    QString ownerClass_;
    FormReport* report_ = nullptr;
    bool collect_ = false;
    bool useBlankAsCaption_ = false;
    int mode_ = 0;  // 0 collect, 1 translate
    foundation::text::CatalogueUser user_;
};

}  // namespace reports::print::form
