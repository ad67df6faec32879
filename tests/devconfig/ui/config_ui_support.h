#pragma once
// Helpers of the configuration window tests: leaving a field the way a user does. The application
// object, answering message boxes and screenshots come from the foundation's window tests.

#include "foundation/dialogs/dialog_test_support.h"

#include <QString>
#include <QStringList>

#include <memory>

class QLineEdit;
class QWidget;

namespace devconfig::uitest {

using dialogs_test::BoxAnswerer;
using dialogs_test::ensureApplication;
using dialogs_test::saveScreenshot;

// Enters the field, replaces its text and leaves it (tab focus reasons), as typing does.
void typeInto(QLineEdit* edit, const QString& text);

}  // namespace devconfig::uitest
