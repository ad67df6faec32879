#pragma once
// Translation of a plug-in form through the host's text callback. Each form carries one wizard,
// which re-labels the form once it is built:
//
//     MyConfigForm::MyConfigForm(QWidget* parent) : QDialog(parent) {
//         ...                                         // designed texts
//         auto* wizard = new TDllLanguageWizard(this, "TfrmISDNConfig");
//         wizard->Loaded();
//     }
//
// A text is asked under key + catalogue class + form class, in one string of at most 255 characters:
// the form caption under its name + form class + form class, its hint under name + "Hint" + form
// class + form class; an object's caption under its name + its catalogue class (the foundation's
// widget-kind table) + form class, its hint under name + "Hint" + ..., item i of its list under
// name + "Item" + i + .... An answer "No StrRes found" keeps a caption or hint as designed, but a
// list item without an answer is emptied, and empty items at the end of a list are removed.
// Without a callback every answer is "No StrRes found".

#include <QObject>
#include <QString>

class QWidget;

namespace plugins::common::ui {

inline constexpr char kNoStrRes[] = "No StrRes found";

class TDllLanguageWizard : public QObject {
    Q_OBJECT

public:
    // formClass: the catalogue class name of the form ("TfrmSMSConfig"). The wizard is a child of form.
    TDllLanguageWizard(QWidget* form, QString formClass);

    // The form has been built: translate it once.
    void Loaded();
    void LanguageChanged();
    // The host's text for key + className + the form class, or "No StrRes found".
    QString Doread(const QString& key, const QString& className) const;

private:
    void translateObject(QObject* object);
    void translateLines(QObject* object, const QString& name, const QString& className);

    QWidget* form_;
    QString formClass_;
};

}  // namespace plugins::common::ui
