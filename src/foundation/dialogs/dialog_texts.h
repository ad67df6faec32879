#pragma once
// Where the windows of this folder get their texts: catalogue texts by id and name, and the form
// translator that every designed window carries. Kept in one place so that the windows do not each
// know how the catalogue is reached.

#include <QString>

class QWidget;

namespace foundation::dialogs {

// The catalogue text of name (id as in the catalogue).
QString catalogueText(int id, const char* name);

// Gives form its translator: the form's designed texts are replaced by the catalogue's texts in the
// current language now and whenever the language changes. formClass is the form's catalogue class
// ("TLogwin"); the form's object name must be set before.
void attachFormTranslator(QWidget* form, const QString& formClass);

}  // namespace foundation::dialogs
