/*
 * Takes a form's translator through loading, switching, collecting and destruction. A test usually
 * writes a database into a temporary program folder, builds a form, whose translator looks its
 * texts up under keys made of object name, class name and form class, and compares what the
 * widgets show. Collecting runs the other way and hands the designed texts to a sink or the
 * database. Translators share one language and one catalogue: the first reads the language setting
 * and the last to go writes it, so a test must let all its forms go before the next begins. The
 * title-width tests also use plain dialogs without a translator.
 */
#include "foundation/text/ui/language_wizard.h"

#include "foundation/services.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/build_long.h"
#include "foundation/text/catalogue_fixture.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/cut_texts.h"
#include "foundation/text/ui/title_width.h"
#include "foundation/text/ui/widget_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <map>
#include <memory>

using namespace foundation::text;
using namespace foundation::text::ui;
using namespace catalogue_test;

namespace {

// A form as a designer would build it: German designed texts, object names, one translator.
class TestForm : public QDialog {
public:
    // With load false the texts stay as designed until the test calls Loaded itself, which leaves
    // time to add controls or to put another translator in place.
    explicit TestForm(const QString& name = QStringLiteral("frmX"), bool load = true) {
        setObjectName(name);
        setWindowTitle("Formular");
        label = named(new QLabel("Beschriftung", this), "Label1");
        ok = named(new QPushButton("OK-Entwurf", this), "OkBtn");
        ok->setToolTip("Hinweis-Entwurf");
        keep = named(new QCheckBox("bleibt", this), "KeepBox");
        // The test catalogue does have a text for this box, "Kästchen", so a caption that stays
        // "bleibt" shows that the Tag is obeyed and not that an entry is lacking.
        keep->setProperty("Tag", 999);
        unnamed = new QLabel("ohne Namen", this);
        choice = named(new QComboBox(this), "Auswahl");
        choice->addItems({"eins", "zwei"});
        pages = named(new QTabWidget(this), "Seiten");
        pages->addTab(new QWidget, "Seite A");
        pages->addTab(new QWidget, "Seite B");
        pages->setProperty("Tag", 999);  // handled by the assistant whatever its Tag
        list = named(new QTreeWidget(this), "Liste");
        list->setHeaderLabels({"Name", "Wert"});
        menu = named(new QMenu("Datei", this), "Datei");
        open = named(new QAction("Öffnen", this), "Oeffnen");
        menu->addAction(open);
        spin = named(new QSpinBox(this), "Zahl");
        wizard = new TLanguageWizard(this, "TfrmX");
        if (load) {
            wizard->Loaded();
        }
    }

    template <typename T>
    static T* named(T* object, const char* name) {
        object->setObjectName(name);
        return object;
    }

    QLabel* label;
    QPushButton* ok;
    QCheckBox* keep;
    QLabel* unnamed;
    QComboBox* choice;
    QTabWidget* pages;
    QTreeWidget* list;
    QMenu* menu;
    QAction* open;
    QSpinBox* spin;
    TLanguageWizard* wizard;
};

// A control that translates its own texts, as the diagram toolbar does.
class SelfTranslating : public QWidget, public WizardLanguageClient {
public:
    using QWidget::QWidget;
    // Called once for a load and once for a collecting run. The caption changes only where Doread
    // finds an entry, so "Start" stays when the catalogue has none.
    void Language(TLanguageWizard& wizard, WizardMode mode) override {
        calls << (mode == WizardMode::Translate ? "translate" : "collect");
        QString text;
        if (mode == WizardMode::Translate && wizard.Doread(objectName() + "Button0", "TDiaSpeedBar", text)) {
            button = text;
        }
    }
    QStringList calls;
    QString button = "Start";
};

Text form(const QString& name, const QString& de, const QString& en) {
    return {name, {de, en}};
}

// The fixture object is new for each test, and so is its folder: a database written by one test is
// not found by the next.
class WizardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }

    // The folder has to be named in the environment before a form is built, because the translator
    // looks for its database there when it loads.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qputenv("VRG_PROGRAM_DIR", dir.path().toUtf8());
    }

    // A key is the object name, the class name the catalogue uses for the widget and the form
    // class: "OkBtn" + "TButton" + "TfrmX". A tool tip puts "Hint" after the object name, and
    // pages, columns and choices add their index, as in "SeitenItem0". Some entries are left out
    // on purpose, such as the caption of page 1 and the heading of column 0, so that tests can see
    // designed texts stay.
    void writeCatalogue(std::vector<Text> extra = {}) {
        std::vector<Text> texts = {
            form("frmXTfrmXTfrmX", "Formular X", "Form X"),
            form("frmXHintTfrmXTfrmX", "Hinweis X", "Hint X"),
            form("Label1TLabelTfrmX", "Zeile 1\\nZeile 2", "Line 1\\nLine 2"),
            form("OkBtnTButtonTfrmX", "OK", "Okay"),
            form("OkBtnHintTButtonTfrmX", "Übernehmen", "Apply"),
            form("KeepBoxTCheckBoxTfrmX", "Kästchen", "Box"),
            form("AuswahlItem0TComboBoxTfrmX", "Eins", "One"),
            form("AuswahlItem1TComboBoxTfrmX", "Zwei", "Two"),
            form("SeitenItem0TPageControlTfrmX", "Allgemein", "General"),
            form("SeitenItem1HintTPageControlTfrmX", "Mehr", "More"),
            form("ListeColumn1TListViewTfrmX", "Messwert", "Value"),
            form("DateiTMenuItemTfrmX", "&Datei", "&File"),
            form("OeffnenTMenuItemTfrmX", "Ö&ffnen", "&Open"),
            form("ZahlHintTSpinEditTfrmX", "Anzahl", "Count"),
        };
        texts.insert(texts.end(), extra.begin(), extra.end());
        writeDatabase(dir.path(), texts);
    }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(WizardTest, AFormIsRelabelledWhenTheLanguageChanges) {
    writeCatalogue();
    TestForm f;
    int after = 0;
    // Connected after the constructor has loaded the form, so the German load is not counted and
    // the one call expected below comes from the switch to English.
    QObject::connect(f.wizard, &TLanguageWizard::OnAfterChange, [&] { ++after; });
    EXPECT_EQ(f.windowTitle(), "Formular X");
    EXPECT_EQ(f.toolTip(), "Hinweis X");
    // The catalogue holds a backslash and an "n" within one line of text; the translator turns the
    // pair into a real line break.
    EXPECT_EQ(f.label->text(), "Zeile 1\nZeile 2");
    EXPECT_EQ(f.ok->text(), "OK");
    EXPECT_EQ(f.ok->toolTip(), QStringLiteral("Übernehmen"));
    EXPECT_EQ(f.choice->itemText(1), "Zwei");
    EXPECT_EQ(f.pages->tabText(0), "Allgemein");
    EXPECT_EQ(f.pages->tabText(1), "Seite B") << "no entry: the designed text stays";
    EXPECT_EQ(f.pages->tabToolTip(1), "Mehr");
    EXPECT_EQ(f.list->headerItem()->text(0), "Name");
    EXPECT_EQ(f.list->headerItem()->text(1), "Messwert");
    EXPECT_EQ(f.menu->title(), "&Datei");
    EXPECT_EQ(f.open->text(), QStringLiteral("Ö&ffnen"));
    EXPECT_EQ(f.spin->toolTip(), "Anzahl");

    f.wizard->SetCurrentLanguage(lEnglish);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(f.windowTitle(), "Form X");
    EXPECT_EQ(f.label->text(), "Line 1\nLine 2");
    EXPECT_EQ(f.ok->text(), "Okay");
    EXPECT_EQ(f.ok->toolTip(), "Apply");
    EXPECT_EQ(f.choice->itemText(0), "One");
    EXPECT_EQ(f.pages->tabText(0), "General");
    EXPECT_EQ(f.list->headerItem()->text(1), "Value");
    EXPECT_EQ(f.open->text(), "&Open");
    EXPECT_EQ(f.wizard->myCurrentLanguage(), lGerman) << "the language of the last load";

    // Tag 999 and objects without a name keep their designed texts in every language.
    EXPECT_EQ(f.keep->text(), "bleibt");
    EXPECT_EQ(f.unnamed->text(), "ohne Namen");
}

// The title bar cuts a title at the window's width: a title that grows with the language widens
// the dialog so that it shows whole.
TEST_F(WizardTest, ADialogGrowsToShowATitleThatGrowsInAnotherLanguage) {
    writeCatalogue({form("frmXTfrmXTfrmX", "Zeitraum",
                         "Choose the time range of the report to be printed and the channels it shows")});
    TestForm f;
    f.resize(200, 100);
    f.show();
    // Looks for the title alone. The form has no layout, so its child widgets lie on top of each
    // other at their default sizes and may well be cut themselves.
    const auto titleCut = [&f] {
        const auto cuts = cutTexts(f);
        return std::any_of(cuts.begin(), cuts.end(), [](const CutText& c) { return c.where == "frmX title"; });
    };
    EXPECT_FALSE(titleCut()) << "the German title fits";
    f.wizard->SetCurrentLanguage(lEnglish);
    // Lets events posted by the language change be handled before the width is measured.
    QApplication::processEvents();
    EXPECT_GE(f.width(), widthForTitle(f));
    EXPECT_FALSE(titleCut());
}

// A title that is longer than the dialog's contents when it is set, and shorter once the other texts
// have come in a longer language, leaves the dialog as wide as its contents then ask, also where the
// screen is narrow: Qt bounds a window's first size to two thirds of the screen, and only the layout's
// minimum grows it back.
TEST_F(WizardTest, ADialogKeepsTheWidthItsContentsNeedWhenItsOtherTextsGrowAfterItsTitle) {
    QDialog dialog;
    auto* label = new QLabel(QStringLiteral("Kurz"));
    (new QHBoxLayout(&dialog))->addWidget(label);
    dialog.setWindowTitle(QStringLiteral("Funkmodem (Dect) Einstellungen"));
    keepTitleWhole(dialog);
    // Set after keepTitleWhole on purpose: the title was the wider of the two until now, and a
    // width fixed at that moment would be too small for 120 letters.
    label->setText(QString(120, QLatin1Char('x')));
    dialog.show();
    QApplication::processEvents();
    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_GE(dialog.width(), widthForTitle(dialog));
}

// A dialog whose title is set while it is hidden grows to it when it shows.
TEST_F(WizardTest, AHiddenDialogGrowsToItsTitleWhenItShows) {
    QDialog dialog;
    (new QHBoxLayout(&dialog))->addWidget(new QLabel(QStringLiteral("Kurz")));
    dialog.setWindowTitle(QStringLiteral("Balkenanzeigen zur Zeichnung hinzufügen..."));
    keepTitleWhole(dialog);
    dialog.show();
    // No events are processed in between, so the dialog must have its width by the time show
    // returns.
    EXPECT_GE(dialog.width(), widthForTitle(dialog));
}

TEST_F(WizardTest, ControlsThatTranslateThemselvesAreHandedOverWhateverTheirTag) {
    // The toolbar asks for "ToolbarButton0" and "TDiaSpeedBar" only; the translator adds its own
    // form class, which gives the key written here.
    writeCatalogue({form("ToolbarButton0TDiaSpeedBarTfrmX", "Los", "Go")});
    // Not loaded yet, because the toolbar must be a child of the form before the translator goes
    // through the controls.
    TestForm f("frmX", false);
    auto* toolbar = TestForm::named(new SelfTranslating(&f), "Toolbar");
    toolbar->setProperty("Tag", 999);
    f.wizard->Loaded();
    EXPECT_EQ(toolbar->button, "Los");
    // The sink receives the collected texts. Without one, as in the last test, they go into the
    // database.
    f.wizard->setCollectSink([](const QString&, const QString&) {});
    f.wizard->setStart(true);
    // Tag 999 would keep an ordinary control's texts as designed; a control that translates itself
    // is called all the same, in both kinds of run.
    EXPECT_EQ(toolbar->calls, (QStringList{"translate", "collect"}));
}

TEST_F(WizardTest, ACopyOfAFormUsesTheEntriesOfTheFirst) {
    // The middle part is the form class here as well, since a title is keyed by object name and
    // twice the class: "frmY" + "TfrmX" + "TfrmX".
    writeCatalogue({form("frmYTfrmXTfrmX", "Eigene Y", "Own Y")});
    // Only the title and the form's tool tip have the form's object name in their key, so only
    // these need the "_2" taken off. The button is found under "OkBtnTButtonTfrmX" whatever the
    // form is called.
    TestForm copy("frmX_2");
    EXPECT_EQ(copy.windowTitle(), "Formular X");
    EXPECT_EQ(copy.toolTip(), "Hinweis X");
    EXPECT_EQ(copy.ok->text(), "OK");
    // A number of two digits is taken off as well: "frmY_12" finds the entry of "frmY".
    TestForm y("frmY_12");
    EXPECT_EQ(y.windowTitle(), "Eigene Y");
    TestForm none("frmQ_2");
    EXPECT_EQ(none.windowTitle(), "Formular") << "no entries under either name: as designed";
}

TEST_F(WizardTest, WithoutADatabaseTheDesignedTextsStay) {
    TestForm f;
    EXPECT_EQ(f.windowTitle(), "Formular");
    EXPECT_EQ(f.label->text(), "Beschriftung");
    EXPECT_EQ(f.ok->toolTip(), "Hinweis-Entwurf");
    EXPECT_EQ(f.choice->itemText(0), "eins");
    EXPECT_EQ(f.pages->tabText(0), "Seite A");
}

TEST_F(WizardTest, AnEmptyCatalogueTextBlanksACaptionUnlessBlanksAreRefused) {
    // One entry is empty and one is three blanks; both must end as an empty caption.
    writeCatalogue({form("Label1TLabelTfrmZ", "", ""), form("OkBtnTButtonTfrmZ", "   ", "")});
    TestForm f("frmZ", false);
    // Made before the form's first translator is deleted, so there is at no moment none left,
    // which is when the language would be written and the catalogue dropped.
    auto* wizardZ = new TLanguageWizard(&f, "TfrmZ");
    f.wizard->deleteLater();
    delete f.wizard;
    f.wizard = wizardZ;
    wizardZ->Loaded();
    EXPECT_EQ(f.label->text(), "");
    EXPECT_EQ(f.ok->text(), "");

    // The load above emptied both captions. They are filled again so that a refused blank can be
    // told from one that was applied.
    f.label->setText("Beschriftung");
    f.ok->setText("OK-Entwurf");
    wizardZ->SetUseBlankAsCaption(false);
    wizardZ->NotifyChange();
    EXPECT_EQ(f.label->text(), "Beschriftung");
    EXPECT_EQ(f.ok->text(), "OK-Entwurf");
}

TEST_F(WizardTest, OnlyTheFirstTranslatorReadsTheLanguageAndTheLastOneWritesIt) {
    writeCatalogue();
    using namespace foundation::settings;
    const QString ini = returnIniFile();
    // Written in a case other than the "LEnglish" the program writes itself: the name is
    // recognised whatever its case.
    fWriteIniString(ini, "Language", "Language", "lENGLISH");
    auto first = std::make_unique<TestForm>();
    EXPECT_EQ(first->ok->text(), "Okay");
    EXPECT_EQ(first->wizard->myCurrentLanguage(), lEnglish);

    // Changed while the first form is alive: a second translator that read the setting would leave
    // English here.
    fWriteIniString(ini, "Language", "Language", "LFrench");
    auto second = std::make_unique<TestForm>("frmX_2");
    EXPECT_EQ(second->wizard->GetCurrentLanguage(), lEnglish) << "a second translator only translates";
    EXPECT_EQ(second->ok->text(), "Okay");

    // With the file gone, its return shows exactly which translator wrote it. The first form goes
    // first although it was the one that read the setting, so the order of going decides and not
    // the order of coming.
    QFile::remove(ini);
    first.reset();
    EXPECT_FALSE(QFile::exists(ini)) << "written only when the last translator goes";
    second.reset();
    // English is the language in use, so it is written, and neither the French set in between nor
    // the spelling read at the start survives.
    EXPECT_EQ(fReadIniString(ini, "Language", "Language", ""), "LEnglish");
    EXPECT_EQ(fReadIniString(ini, "Language", "Database", ""), dir.filePath("LSWITCH.DBF"));
    EXPECT_EQ(LangClass().Switcher(), nullptr) << "the catalogue goes with the last translator";
}

// A copy of the program that runs a job for another reads the language but never writes it back: the
// user may have chosen another one in the copy they work in meanwhile.
TEST_F(WizardTest, ACopyThatRunsAJobForAnotherLeavesTheLanguageChoiceAlone) {
    writeCatalogue();
    using namespace foundation::settings;
    const QString ini = returnIniFile();
    fWriteIniString(ini, "Language", "Language", "lENGLISH");
    // The flag is global, so it has to cover the form's whole life, its destruction included, and
    // be reset afterwards or the next tests would not write their language either.
    foundation::g_jobCopy = true;
    auto form = std::make_unique<TestForm>();
    EXPECT_EQ(form->ok->text(), "Okay");
    // Stands for the user's choice in the other copy. The form still runs in English, so a write
    // when it goes would replace this value with "LEnglish".
    fWriteIniString(ini, "Language", "Language", "LFrench");
    form.reset();
    foundation::g_jobCopy = false;
    EXPECT_EQ(fReadIniString(ini, "Language", "Language", ""), "LFrench");
}

TEST_F(WizardTest, TheDatabaseIsTakenFromTheProgramFolderWhateverTheSettingSays) {
    // The only database in the folder has another name than LSWITCH.DBF, so it is found by looking
    // in the folder and not by a fixed name.
    writeDatabase(dir.path(), {form("OkBtnTButtonTfrmX", "Andere", "Other")}, "other.dbf");
    foundation::settings::fWriteIniString(foundation::settings::returnIniFile(), "Language", "Database",
                                          "/elsewhere/OTHER.DBF");
    TestForm f;
    EXPECT_EQ(f.ok->text(), "Andere");
    EXPECT_EQ(f.wizard->GetFileName(), dir.filePath("other.dbf"));
}

TEST_F(WizardTest, CollectingGathersTheDesignedTexts) {
    TestForm f("frmX", false);
    std::map<QString, QString> got;
    f.wizard->setCollectSink([&](const QString& name, const QString& text) { got[name] = text; });
    // A real line break must come out as a backslash and an "n", the reverse of what loading does,
    // so that the text fits on one line of the catalogue.
    f.label->setText("zwei\nZeilen");
    f.wizard->setStart(true);
    // The run is over when setStart returns: the translator is no longer collecting and the map is
    // complete.
    EXPECT_FALSE(f.wizard->Collect());
    // The maps must be equal, so what is missing counts too: the label without a name, and the
    // tool tips of the form and the number box, which have none designed.
    const std::map<QString, QString> expected = {
        {"frmXTfrmXTfrmX", "Formular"},
        {"Label1TLabelTfrmX", "zwei\\nZeilen"},
        {"OkBtnTButtonTfrmX", "OK-Entwurf"},
        {"OkBtnHintTButtonTfrmX", "Hinweis-Entwurf"},
        {"KeepBoxTCheckBoxTfrmX", "bleibt"},  // Tag 999 is not looked at when collecting
        {"AuswahlItem0TComboBoxTfrmX", "eins"},
        {"AuswahlItem1TComboBoxTfrmX", "zwei"},
        {"SeitenItem0TPageControlTfrmX", "Seite A"},
        {"SeitenItem1TPageControlTfrmX", "Seite B"},
        {"ListeColumn0TListViewTfrmX", "Name"},
        {"ListeColumn1TListViewTfrmX", "Wert"},
        {"DateiTMenuItemTfrmX", "Datei"},
        {"OeffnenTMenuItemTfrmX", QStringLiteral("Öffnen")},
    };
    EXPECT_EQ(got, expected);
}

TEST_F(WizardTest, CollectingIntoTheDatabaseStoresTheCurrentLanguage) {
    writeCatalogue();
    {
        // The block ends the form and its translator before the file is read again, so what is
        // checked below is what reached the disk.
        TestForm f("frmNeu", false);
        auto* wizard = new TLanguageWizard(&f, "TfrmNeu");
        delete f.wizard;
        f.wizard = wizard;
        // The catalogue has no entries for TfrmNeu, so loading leaves the designed texts in place
        // and these are what the run stores.
        wizard->Loaded();
        wizard->setStart(true);
    }
    // A switcher of its own reads the file afresh instead of using the shared catalogue. It starts
    // in German, as "OK" and not "Okay" in the last check shows.
    TLanguageSwitcher reread;
    reread.SetFileName(dir.filePath("LSWITCH.DBF"));
    EXPECT_EQ(reread.GetString(BuildLong("OkBtn", "TButtonTfrmNeu")), "OK-Entwurf");
    EXPECT_EQ(reread.GetString(BuildLong("frmNeu", "TfrmNeuTfrmNeu")), "Formular");
    EXPECT_EQ(reread.GetString(BuildLong("OkBtn", "TButtonTfrmX")), "OK") << "other entries stay";
}
