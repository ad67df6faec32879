#pragma once
// The program's modal input box: one line of text, optionally hidden, limited in length and, when a
// set of allowed characters is given, checked for them and padded with leading zeros to six
// characters.

#include "foundation/dialogs/my_form.h"

#include <QString>

#include <cstdint>

namespace foundation::dialogs {

class TValidateEdit;

// The input box's check of a text: with an empty allowed set every text is valid. Otherwise an empty
// text, or one with a character outside the set, is invalid, and a valid text shorter than six
// characters is padded on the left with "0" to six.
bool checkAllowedText(QString& text, const TCharSet& allowed);

// Asks for one line: value comes in as the default and holds the entered text when the box was
// closed with OK (the result). maxLength 0 means 255.
bool InputQuery(const QString& caption, const QString& prompt, QString& value, bool password,
                const TCharSet& allowed, std::int32_t maxLength);

// value := the entered text when ok, else the default.
void MyInputBox(const QString& caption, const QString& prompt, const QString& defaultValue, QString& value,
                bool password, bool& ok, const TCharSet& allowed, std::int32_t maxLength);

// The input box, laid out and centred, not yet shown; closing it with OK checks the entry first.
std::unique_ptr<TMyForm> CreateInputDialog(const QString& caption, const QString& prompt,
                                           const QString& value, bool password, const TCharSet& allowed,
                                           std::int32_t maxLength);

}  // namespace foundation::dialogs
