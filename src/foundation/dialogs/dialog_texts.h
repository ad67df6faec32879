#pragma once
// The form translator that every designed window of this folder carries. Single texts come straight
// from the catalogue front, text::GetText (foundation/text/lang.h).

#include <QString>

class QWidget;

namespace foundation::dialogs {

// Gives form its translator: the form's designed texts are replaced by the catalogue's texts in the
// current language now and whenever the language changes. formClass is the form's catalogue class
// ("TLogwin"); the form's object name must be set before.
void attachFormTranslator(QWidget* form, const QString& formClass);

}  // namespace foundation::dialogs
