#pragma once
// The validation event of the program's edits: the handler gets the edit and a flag that comes in
// true; it sets the flag false to reject what was entered.

#include <functional>

class QObject;

namespace foundation::dialogs {

using TValidate = std::function<void(QObject* sender, bool& valid)>;

}  // namespace foundation::dialogs
