/*
 * Carries texts between a form's objects and the text catalogue, in both directions. A translation
 * run goes from LanguageChanged over components() to translate, which reads through Doread; a
 * collecting run goes from setStart over the same components to collectFrom, which ends in
 * DoWrite. In both, the assistant is asked first and the general handling takes what it declines.
 * The wizards share a process-wide list, which decides who reads the settings file at the start
 * and who writes it at the end. A run that had to open the database table closes it again.
 */
#include "foundation/text/ui/language_wizard.h"

#include "foundation/services.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/build_long.h"
#include "foundation/text/lang.h"
#include "foundation/text/language_settings.h"
#include "foundation/text/language_switcher.h"
#include "foundation/text/ui/title_width.h"
#include "foundation/text/ui/widget_texts.h"

#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <exception>
#include <vector>

namespace foundation::text::ui {
namespace {

// Kinds whose property of a list name holds no string list: their items are objects of their own.
bool hasNoTextLines(const QString& cls) {
    static const QStringList excluded = {"TMainMenu", "TListView", "TJvListView", "TPopupMenu", "TTreeView"};
    return excluded.contains(cls);
}

// Qt's own parts of a widget (the line edit inside a spin box, a tab widget's tab bar) are named
// "qt_..." and belong to no catalogue entry.
bool translatable(const QObject* o) {
    return !o->objectName().isEmpty() && !o->objectName().startsWith(QLatin1String("qt_"));
}

// The catalogue's form of a designed text: line breaks as the two characters "\n".
QString storedText(QString text) {
    return widgetText(std::move(text)).replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

std::vector<TLanguageWizard*>& liveWizards() {
    static std::vector<TLanguageWizard*> list;
    return list;
}

}  // namespace

// ---- TLanguageList

void TLanguageList::Add(TLanguageWizard* wizard) {
    liveWizards().push_back(wizard);
}

void TLanguageList::Delete(TLanguageWizard* wizard) {
    std::erase(liveWizards(), wizard);
}

// Returns the earliest registered match. Loaded takes a null result to mean that this wizard must
// read the settings, the destructor that it must write them.
TLanguageWizard* TLanguageList::rtBool(bool flag, const TLanguageWizard* wizard) {
    if (flag) {
        return nullptr;
    }
    for (TLanguageWizard* w : liveWizards()) {
        if (w != wizard && !w->IniFile().isEmpty()) {
            return w;
        }
    }
    return nullptr;
}

int TLanguageList::Count() {
    return static_cast<int>(liveWizards().size());
}

// ---- TLanguageWizard

TLanguageWizard::TLanguageWizard(QWidget* form, const QString& formClass)
    : QObject(form), form_(form), formClass_(formClass) {
    setObjectName(QStringLiteral("LanguageWizard"));
    iniFile_ = settings::returnIniFile();
    assistant_ = &TWizardHelper::getUnKnownType;
    TLanguageList::Add(this);
    const QString owner = form != nullptr ? formName() : QStringLiteral("TLanguageWizard");
    // The callback looks at automatic_ at the moment of each change, so turning Automatic off
    // pauses the runs while the registration stays in place.
    user_ = std::make_unique<CatalogueUser>(owner, [this](TLanguageSwitcher&) {
        if (automatic_) {
            LanguageChanged();
        }
    });
}

TLanguageWizard::~TLanguageWizard() {
    TLanguageList::Delete(this);
    // The last wizard of the process keeps the language choice for the next start; a copy of the
    // program that ran a job for another leaves it to the copy the user works in, who may have
    // chosen another language meanwhile.
    if (!iniFile_.isEmpty() && !foundation::g_jobCopy && TLanguageList::rtBool(false, this) == nullptr) {
        // Destructors are noexcept by default, so an exception that got out of here would
        // terminate the program.
        try {
            writeLanguageSettings();
        } catch (const std::exception&) {
            // A read-only settings file keeps the language it holds.
        }
    }
    // Given up only now, because writeLanguageSettings above still reads the switcher through it.
    user_.reset();
}

QString TLanguageWizard::formName() const {
    if (form_ != nullptr && !form_->objectName().isEmpty()) {
        return form_->objectName();
    }
    // Without an object name "TfrmOptionen" yields "frmOptionen".
    return formClass_.mid(1);
}

void TLanguageWizard::readLanguageSettings() {
    // Just the file name of iniFile_ counts; the file is looked for in the program folder.
    // writeLanguageSettings builds the same path, so both work on one file.
    const QString ini = settings::programmPfad() + QFileInfo(iniFile_).fileName();
    const QString database = readLanguageDatabaseSetting(ini);
    if (database.isEmpty()) {
        return;
    }
    // The database is always taken from the program folder, whatever folder the setting names.
    const QString file = TDBase3Plus::DbfFileName(settings::programmPfad() + QFileInfo(database).fileName());
    TLanguageSwitcher& switcher = user_->switcher();
    // When this database is already set, the language is left alone as well: the setting is read
    // only together with a change of file.
    if (file == switcher.FileName()) {
        return;
    }
    switcher.SetFileName(file);
    switcher.Open();
    switcher.SetCurrentLanguage(languageFromSetting(readCurrentLanguageSetting(ini)));
}

void TLanguageWizard::writeLanguageSettings() {
    const QString ini = settings::programmPfad() + QFileInfo(iniFile_).fileName();
    const TLanguageSwitcher& switcher = user_->switcher();
    if (!switcher.FileName().isEmpty()) {
        writeLanguageDatabaseSetting(ini, QFileInfo(switcher.FileName()).absoluteFilePath());
    }
    writeCurrentLanguageSetting(ini, languageSettingName(switcher.CurrentLanguage()));
}

void TLanguageWizard::Loaded() {
    automatic_ = true;
    if (!iniFile_.isEmpty() && TLanguageList::rtBool(false, this) == nullptr) {
        // Setting the file and the language can call back into this wizard. With automatic_ off
        // those calls do nothing, and the form is translated once, below, when both are settled.
        automatic_ = false;
        readLanguageSettings();
        automatic_ = true;
    }
    LanguageChanged();
    myCurrentLanguage_ = user_->switcher().CurrentLanguage();
}

void TLanguageWizard::ExtLoad() {
    // Unlike Loaded, this reads the settings even when other wizards are alive, takes the settings
    // path as it is given, and sets the language even if the database is the same. Automatic is
    // off meanwhile so that the steps end in one run.
    automatic_ = false;
    TLanguageSwitcher& switcher = user_->switcher();
    const QString ini = settings::returnIniFile();
    const QString database = readLanguageDatabaseSetting(ini);
    if (!database.isEmpty()) {
        switcher.SetFileName(settings::programmPfad() + QFileInfo(database).fileName());
    }
    switcher.Open();
    switcher.SetCurrentLanguage(languageFromSetting(readCurrentLanguageSetting(ini)));
    automatic_ = true;
    LanguageChanged();
    myCurrentLanguage_ = switcher.CurrentLanguage();
}

// LanguageChanged does not test automatic_ itself, so this run takes place even with Automatic
// off; the earlier state is put back afterwards.
void TLanguageWizard::NotifyChange() {
    const bool before = automatic_;
    automatic_ = true;
    LanguageChanged();
    automatic_ = before;
}

void TLanguageWizard::SetAutomatic(bool value) {
    const bool turnedOn = value && !automatic_;
    automatic_ = value;
    if (turnedOn && user_->switcher().CurrentLanguage() != myCurrentLanguage_) {
        LanguageChanged();
    }
}

void TLanguageWizard::setMyIniFile(const QString& name) {
    iniFile_ = TLanguageList::rtBool(false, this) != nullptr ? QString() : name;
}

QString TLanguageWizard::GetFileName() const {
    return user_->switcher().FileName();
}
void TLanguageWizard::SetFileName(const QString& name) {
    user_->switcher().SetFileName(name);
}
ALanguage TLanguageWizard::GetCurrentLanguage() const {
    return user_->switcher().CurrentLanguage();
}
void TLanguageWizard::SetCurrentLanguage(ALanguage language) {
    user_->switcher().SetCurrentLanguage(language);
}
bool TLanguageWizard::GetDoFireOnFileChange() const {
    return user_->switcher().DoFireOnFileChange();
}
void TLanguageWizard::SetDoFireOnFileChange(bool value) {
    user_->switcher().SetDoFireOnFileChange(value);
}

bool TLanguageWizard::AllowGoOn() {
    if (form_ == nullptr) {
        return false;
    }
    TLanguageSwitcher& switcher = user_->switcher();
    // openedHere_ is set only if the table was closed before. closeIfOpenedHere therefore closes
    // what this wizard opened and leaves a table that was already open as it is.
    if (!switcher.isOpen()) {
        openedHere_ = switcher.Open();
    }
    return switcher.isOpen();
}

void TLanguageWizard::closeIfOpenedHere() {
    if (openedHere_) {
        user_->switcher().Close();
        openedHere_ = false;
    }
}

std::int32_t TLanguageWizard::BuildLong(const QString& name, const QString& suffix) const {
    return text::BuildLong(name, suffix);
}

bool TLanguageWizard::Doread(const QString& name, const QString& cls, QString& text) {
    // An empty name or class counts as found, with an empty text, and the database is not asked.
    if (name.isEmpty() || cls.isEmpty()) {
        text.clear();
        return true;
    }
    // For "OkBtn" of class "TButton" on "TfrmOptionen" the suffix is "TButtonTfrmOptionen".
    // DoWrite joins the whole name first and passes an empty suffix, so both rely on BuildLong
    // giving the same key either way.
    text = user_->switcher().GetString(BuildLong(name, cls + formClass_));
    // text still holds the marker for a missing entry here, so callers may use it only when the
    // result is true.
    if (text == kNoStrResFound) {
        return false;
    }
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\\N"), QLatin1String("\n"));
    // An entry of nothing but blanks or NUL characters is valid while useBlankAsCaption_ is on and
    // empties the caption. With it off the entry counts as missing and the designed text stays.
    QString bare = text;
    bare.remove(QLatin1Char(' ')).remove(QChar(0));
    return !(bare.isEmpty() && !useBlankAsCaption_);
}

void TLanguageWizard::DoWrite(const QString& name, const QString& cls, const QString& text) {
    if (name.isEmpty() || text.isEmpty()) {
        return;
    }
    const QString fullName = name + cls + formClass_;
    const QString stored = storedText(text);
    // A sink takes the text before the switcher is touched, which is why setStart needs no open
    // table when one is set.
    if (collectSink_) {
        collectSink_(fullName, stored);
        return;
    }
    TLanguageSwitcher& switcher = user_->switcher();
    const std::int32_t key = BuildLong(fullName, QString());
    // The record is read before it is changed, so that storing one language keeps the texts of the
    // others.
    LanguageRecord record = switcher.GetRecord(key);
    record[kCompIndexField - 1] = QString::number(key);
    record[kStrIndexField - 1] = QString::number(BuildLong(QString(), stored));
    record[kCompNameField - 1] = fullName;
    // The field constants count from one, the record from zero; the value of the language is the
    // offset from the first language field.
    record[kLanguageField - 1 + switcher.CurrentLanguage()] = stored;
    switcher.SetRecord(key, record);
}

// Lists the objects below the form, not the form itself, whose title and hint the callers handle.
// The list is complete before the first object is worked on and holds plain pointers, so nothing
// called during a run may delete an object still to come.
QList<QObject*> TLanguageWizard::components() const {
    QList<QObject*> out;
    // Depth first in creation order; a part that carries its own wizard translates itself.
    std::function<void(QObject*)> walk = [&](QObject* parent) {
        for (QObject* child : parent->children()) {
            if (child == this || qobject_cast<TLanguageWizard*>(child) != nullptr) {
                continue;
            }
            // Leaves out the part together with everything below it, since the walk does not
            // descend into it.
            if (child->findChild<TLanguageWizard*>(QString(), Qt::FindDirectChildrenOnly) != nullptr) {
                continue;
            }
            out << child;
            walk(child);
        }
    };
    if (form_ != nullptr) {
        walk(form_);
    }
    return out;
}

void TLanguageWizard::LanguageChanged() {
    if (!AllowGoOn()) {
        return;
    }
    QString name = formName();
    QString text;
    bool found = Doread(name, formClass_, text);
    const qsizetype underscore = name.indexOf(QLatin1Char('_'));
    if (!found && underscore >= 0) {
        // Copies of a form created under suffixed names share the entries of the first.
        name = name.left(underscore);
        found = Doread(name, formClass_, text);
    }
    if (found) {
        form_->setWindowTitle(text);
        // A title that grows with the language would lose its end in the title bar.
        keepTitleWhole(*form_);
    }
    if (Doread(name + QStringLiteral("Hint"), formClass_, text)) {
        form_->setToolTip(text);
    }
    for (QObject* component : components()) {
        translate(component);
    }
    // Closed before the signal, so receivers find the table open or closed as it was before the
    // run.
    closeIfOpenedHere();
    emit OnAfterChange();
}

void TLanguageWizard::translate(QObject* component) {
    // An object without a name has no entry of its own; its designed texts stay.
    if (!translatable(component)) {
        return;
    }
    // Asked before the Tag is read, so the Tag holds back only objects the assistant declines.
    // Swapping the two steps would stop tagged clients from translating themselves.
    if (assistant_ && assistant_(*this, component, WizardMode::Translate)) {
        return;
    }
    if (component->property(kTagProperty).toInt() == kKeepDesignedTexts) {
        return;
    }
    const QString name = component->objectName();
    const QString cls = catalogueClassOf(component);
    QString text;
    // The test is whether this kind of object has a hint at all, not whether the hint holds text,
    // so an empty designed hint can still be filled from the catalogue.
    if (hintOf(component) && Doread(name + QStringLiteral("Hint"), cls, text)) {
        setHint(component, text);
    }
    if (captionOf(component) && Doread(name, cls, text)) {
        setCaption(component, text);
    }
    if (hasNoTextLines(cls)) {
        return;
    }
    // The widget decides how many lines are looked up: with three lines these are Item0 to Item2,
    // and an Item3 in the catalogue is not read.
    if (const auto lines = linesOf(component)) {
        for (int i = 0; i < lines->size(); ++i) {
            if (Doread(name + QStringLiteral("Item") + QString::number(i), cls, text)) {
                setLine(component, i, text);
            }
        }
    }
}

// The whole run happens inside the call with true, so false has nothing to stop and is ignored.
void TLanguageWizard::setStart(bool value) {
    if (!value || form_ == nullptr) {
        return;
    }
    collect_ = true;
    const bool toDatabase = !collectSink_;
    if (toDatabase && !AllowGoOn()) {
        collect_ = false;
        return;
    }
    // Has no parent, so components() does not come across it and its text is not collected.
    QLabel wait(QStringLiteral("Bitte warten, Strings werden gesammelt!"), nullptr,
                Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    wait.setAlignment(Qt::AlignCenter);
    wait.setFrameStyle(QFrame::Panel | QFrame::Raised);
    wait.resize(306, 49);
    wait.show();

    // The name is used uncut: collecting from "frmX_2" makes entries of its own, which
    // LanguageChanged then finds before those of "frmX". Title and hint are taken as they stand
    // now, so the form must be showing the language they are stored under.
    const QString name = formName();
    DoWrite(name, formClass_, form_->windowTitle());
    DoWrite(name + QStringLiteral("Hint"), formClass_, form_->toolTip());
    for (QObject* component : components()) {
        collectFrom(component);
    }
    closeIfOpenedHere();
    collect_ = false;
}

// Builds the same names as translate; if the two drift apart, collected texts are no longer found.
// The Tag is not tested here, so texts of objects with Tag 999 are collected too.
void TLanguageWizard::collectFrom(QObject* component) {
    if (!translatable(component)) {
        return;
    }
    if (assistant_ && assistant_(*this, component, WizardMode::Collect)) {
        return;
    }
    const QString name = component->objectName();
    const QString cls = catalogueClassOf(component);
    if (const auto hint = hintOf(component)) {
        DoWrite(name + QStringLiteral("Hint"), cls, *hint);
    }
    if (const auto caption = captionOf(component)) {
        DoWrite(name, cls, *caption);
    }
    if (hasNoTextLines(cls)) {
        return;
    }
    if (const auto lines = linesOf(component)) {
        for (int i = 0; i < lines->size(); ++i) {
            DoWrite(name + QStringLiteral("Item") + QString::number(i), cls, lines->at(i));
        }
    }
}

// ---- TWizardHelper

bool TWizardHelper::getUnKnownType(TLanguageWizard& wizard, QObject* component, WizardMode mode) {
    // WizardLanguageClient is no QObject, so only dynamic_cast can get from the object to that
    // second base.
    if (auto* client = dynamic_cast<WizardLanguageClient*>(component)) {
        client->Language(wizard, mode);
        return true;
    }
    const QString name = component->objectName();
    const QString cls = catalogueClassOf(component);
    const bool collect = mode == WizardMode::Collect;
    QString text;
    // For an object "Pages" these give "PagesItem1" and "PagesColumn1"; a tab's hint adds "Hint"
    // to the first. Translating and collecting share them and so agree on the keys.
    auto item = [&](int i) { return name + QStringLiteral("Item") + QString::number(i); };
    auto column = [&](int i) { return name + QStringLiteral("Column") + QString::number(i); };

    if (auto* tabs = qobject_cast<QTabWidget*>(component)) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (collect) {
                wizard.DoWrite(item(i), cls, tabs->tabText(i));
                wizard.DoWrite(item(i) + QStringLiteral("Hint"), cls, tabs->tabToolTip(i));
                continue;
            }
            if (wizard.Doread(item(i), cls, text)) {
                tabs->setTabText(i, text);
            }
            if (wizard.Doread(item(i) + QStringLiteral("Hint"), cls, text)) {
                tabs->setTabToolTip(i, text);
            }
        }
        // True ends the matter for the wizard, so the tab widget's own hint is neither looked up
        // nor collected.
        return true;
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(component)) {
        QTreeWidgetItem* header = tree->headerItem();
        for (int i = 0; header != nullptr && i < tree->columnCount(); ++i) {
            if (collect) {
                wizard.DoWrite(column(i), cls, header->text(i));
            } else if (wizard.Doread(column(i), cls, text)) {
                header->setText(i, text);
            }
        }
        return true;
    }
    if (auto* table = qobject_cast<QTableWidget*>(component)) {
        for (int i = 0; i < table->columnCount(); ++i) {
            QTableWidgetItem* header = table->horizontalHeaderItem(i);
            // Qt returns null for a column whose heading was never set; there is no designed text
            // to replace or store.
            if (header == nullptr) {
                continue;
            }
            if (collect) {
                wizard.DoWrite(column(i), cls, header->text());
            } else if (wizard.Doread(column(i), cls, text)) {
                header->setText(text);
            }
        }
        return true;
    }
    // Hands the object back to the wizard's handling of caption, hint and lines.
    return false;
}

}  // namespace foundation::text::ui
