#pragma once
// Form translation: every form carries one TLanguageWizard, which re-labels the form and the objects
// below it from the text catalogue when the form has been built and whenever the language or the
// language database changes.
//
//     MyDialog::MyDialog(QWidget* parent) : QDialog(parent) {
//         ui.setupUi(this);                        // designed German texts
//         setObjectName("frmOptionen");
//         auto* wizard = new TLanguageWizard(this, "TfrmOptionen");
//         wizard->Loaded();
//     }
//
// A text is found under the key of name + suffix (BuildLong): the form caption under the form's
// object name with the suffix form class + form class ("frmOptionenTfrmOptionenTfrmOptionen"), an
// object's caption under its object name + its catalogue class + the form class
// ("OkBtnTButtonTfrmOptionen"), its hint under name + "Hint", line i of its list under name + "Item" + i.
// The catalogue class comes from widget_texts.h, not from the C++ class, so keys survive a change of
// widget. Objects without a name, objects with Tag 999 and Qt's own internal objects keep their
// designed texts; a form named "frmX_2" without entries of its own uses those of "frmX".

#include "foundation/text/catalogue_user.h"
#include "foundation/text/language_database.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace foundation::text::ui {

class TLanguageWizard;

enum class WizardMode { Translate = 0, Collect = 1 };

// An object that translates (or collects) its own texts, as the diagram toolbar does; the wizard
// hands it over whatever its Tag.
class WizardLanguageClient {
public:
    virtual ~WizardLanguageClient() = default;
    virtual void Language(TLanguageWizard& wizard, WizardMode mode) = 0;
};

// Answers for the kinds whose texts are more than caption, hint and lines: tab pages (caption and
// hint of page i under name + "Item" + i and + "Hint"), column headings of tree and table widgets
// (name + "Column" + i) and WizardLanguageClient objects. Returns whether it dealt with the object.
class TWizardHelper {
public:
    static bool getUnKnownType(TLanguageWizard& wizard, QObject* component, WizardMode mode);
};

class TLanguageWizard : public QObject {
    Q_OBJECT

public:
    // formClass: the form's catalogue class name ("TfrmOptionen"). The wizard is a child of form.
    TLanguageWizard(QWidget* form, const QString& formClass);
    ~TLanguageWizard() override;

    // After the form is built: the first wizard of the process reads [Language] (database and
    // language) from the settings file; then the form is translated.
    void Loaded();
    // One translation run; also run on every language or database change while Automatic is on.
    void LanguageChanged();
    // Reads [Language] again and translates (a form of a second program instance).
    void ExtLoad();
    void NotifyChange();

    bool Automatic() const { return automatic_; }
    void SetAutomatic(bool value);
    ALanguage myCurrentLanguage() const { return myCurrentLanguage_; }
    QString IniFile() const { return iniFile_; }
    // Sets the settings file, or leaves it empty when another live wizard already has one.
    void setMyIniFile(const QString& name);
    bool UseBlankAsCaption() const { return useBlankAsCaption_; }
    void SetUseBlankAsCaption(bool value) { useBlankAsCaption_ = value; }

    QString GetFileName() const;
    void SetFileName(const QString& name);
    ALanguage GetCurrentLanguage() const;
    void SetCurrentLanguage(ALanguage language);
    bool GetDoFireOnFileChange() const;
    void SetDoFireOnFileChange(bool value);

    // Collecting: stores the designed texts of the form and its objects (see DoWrite).
    bool Collect() const { return collect_; }
    void setStart(bool value);
    // Where collected texts go: by default into the language database in the current language.
    using CollectSink = std::function<void(const QString& fullName, const QString& text)>;
    void setCollectSink(CollectSink sink) { collectSink_ = std::move(sink); }

    // Whether translating can go on: a form, and the database table open (opened here when needed).
    bool AllowGoOn();
    std::int32_t BuildLong(const QString& name, const QString& suffix) const;
    // The text of name for an object of catalogue class cls on this form; false when the database has
    // none. Line breaks come as "\n", ready for a widget.
    bool Doread(const QString& name, const QString& cls, QString& text);
    // Stores text (with line breaks as "\n") under name + cls + form class; nothing when either is empty.
    void DoWrite(const QString& name, const QString& cls, const QString& text);

    QWidget* form() const { return form_; }
    QString formClass() const { return formClass_; }
    // The name of the form's caption entry: its object name, else its class without the first letter.
    QString formName() const;

    // The assistant for kinds the wizard does not know; TWizardHelper::getUnKnownType by default.
    using Assistant = std::function<bool(TLanguageWizard&, QObject*, WizardMode)>;
    void setAssistant(Assistant assistant) { assistant_ = std::move(assistant); }

signals:
    // After each translation run.
    void OnAfterChange();

private:
    void readLanguageSettings();
    void writeLanguageSettings();
    void translate(QObject* component);
    void collectFrom(QObject* component);
    QList<QObject*> components() const;
    void closeIfOpenedHere();

    QPointer<QWidget> form_;
    QString formClass_;
    std::unique_ptr<CatalogueUser> user_;
    bool collect_ = false;
    bool automatic_ = false;
    ALanguage myCurrentLanguage_ = lGerman;
    QString iniFile_;
    bool openedHere_ = false;
    bool useBlankAsCaption_ = true;
    Assistant assistant_;
    CollectSink collectSink_;
};

// The live wizards of the process (main thread).
class TLanguageList {
public:
    static void Add(TLanguageWizard* wizard);
    static void Delete(TLanguageWizard* wizard);
    // Another live wizard whose IniFile is not empty; none when flag is set.
    static TLanguageWizard* rtBool(bool flag, const TLanguageWizard* wizard);
    static int Count();
};

}  // namespace foundation::text::ui
