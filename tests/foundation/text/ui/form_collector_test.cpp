/*
 * Follows designed texts from a form's class into the catalogue source. A form registers a factory
 * under an area, the collector builds the form and takes the texts its translator reports, and
 * those the source folder lacks are appended to the area's .tsv file. The small forms here stand
 * for one with a translator and one without.
 */
#include "foundation/text/ui/form_collector.h"
#include "foundation/text/catalogue_fixture.h"
#include "foundation/text/catalogue_source.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/text/ui/widget_fixture.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

using namespace foundation::text;
using namespace foundation::text::ui;
using namespace catalogue_test;

namespace {

class SmallForm : public QDialog {
public:
    SmallForm() {
        setObjectName("frmKlein");
        setWindowTitle("Kleines Formular");
        auto* label = new QLabel("Zwei\nZeilen", this);
        label->setObjectName("Label1");
        auto* ok = new QPushButton("OK", this);
        ok->setObjectName("OkBtn");
        (new TLanguageWizard(this, "TfrmKlein"))->Loaded();
    }
};

class BareForm : public QDialog {
public:
    BareForm() { setObjectName("frmOhne"); }
};

namespace forms_of_an_area {
class Registered : public QDialog {};
}  // namespace forms_of_an_area

// A file that cannot be opened gives an empty array, so a source file that was not written fails
// the comparison instead of stopping the test.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

VRG_REGISTER_FORM("events", forms_of_an_area::Registered)

TEST(FormCollector, FormsRegisterThemselves) {
    ensureApplication();
    const auto& forms = registeredForms();
    // The registry hands out factories, not class names, so a form has to be built to learn its
    // type; the unique_ptr deletes it again.
    const auto it = std::find_if(forms.begin(), forms.end(), [](const RegisteredForm& f) {
        std::unique_ptr<QWidget> w(f.create());
        return dynamic_cast<forms_of_an_area::Registered*>(w.get()) != nullptr;
    });
    ASSERT_NE(it, forms.end());
    EXPECT_EQ(it->area, "events");
}

TEST(FormCollector, AddsTheDesignedTextsTheSourceLacks) {
    ensureApplication();
    QTemporaryDir program;
    // The program folder is empty, so no database replaces the designed texts before they are
    // collected.
    qputenv("VRG_PROGRAM_DIR", program.path().toUtf8());
    QTemporaryDir source;
    const QByteArray header = QByteArray(kCatalogueHeader) + "\n";
    // The OK button's text is already in foundation.tsv although its form is collected for
    // "logger": a name found in one area's file is not added to another's.
    writeBytes(source.filePath("foundation.tsv"),
               header +
                   "Languages\t\tTRUE\tTRUE\nSprachenNamen\t\tDeutsch\tEnglish\n"
                   "OkBtnTButtonTfrmKlein\t\tOK\tOK");  // no line end at the end

    const std::vector<RegisteredForm> forms = {{"logger", [] { return new SmallForm; }},
                                               {"foundation", [] { return new BareForm; }}};
    QStringList problems;
    const std::vector<CollectedText> texts = collectFormTexts(forms, &problems);
    // The form without a translator is reported as a problem and adds no text; the three texts
    // below all come from SmallForm.
    EXPECT_EQ(problems, QStringList{"frmOhne (QDialog) has no form translator"});
    ASSERT_EQ(texts.size(), 3u);

    // Three texts collected less the OK button already present leaves two, the title and the
    // label, and the file for their area is created.
    EXPECT_EQ(addMissingToSource(source.path(), texts), 2);
    EXPECT_EQ(contents(source.filePath("logger.tsv")),
              header +
                  "frmKleinTfrmKleinTfrmKlein\t\tKleines Formular\t\t\t\t\t\tform TfrmKlein\n"
                  "Label1TLabelTfrmKlein\t\tZwei\\nZeilen\t\t\t\t\t\tform TfrmKlein\n");
    EXPECT_EQ(addMissingToSource(source.path(), texts), 0) << "a second run adds nothing";

    const CatalogueSource s = readCatalogueFolder(source.path());
    EXPECT_FALSE(s.hasErrors());
    // Three rows in foundation.tsv and two new ones in logger.tsv. That the first file lacks its
    // last line end costs no row.
    EXPECT_EQ(s.rows.size(), 5u);
    EXPECT_EQ(s.diagnostics.size(), 2u) << "the English texts are left to write";
}
