#pragma once
// Helpers of the configuration window tests: answering message boxes and leaving a field the way a
// user does. The application object and screenshots come from the foundation's window tests.

#include "foundation/dialogs/dialog_test_support.h"

#include <QString>
#include <QStringList>

#include <memory>

class QLineEdit;
class QWidget;

namespace devconfig::uitest {

using dialogs_test::ensureApplication;
using dialogs_test::saveScreenshot;

// Answers every modal message box shown while it lives with the button of that name ("YES", "NO",
// "OK") and remembers the boxes' texts. Polling stops when it goes, so a box that was not expected
// cannot be answered by a later test.
class BoxAnswerer {
public:
    explicit BoxAnswerer(const char* button);
    ~BoxAnswerer();
    int count() const;
    QStringList texts() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// Enters the field, replaces its text and leaves it (tab focus reasons), as typing does.
void typeInto(QLineEdit* edit, const QString& text);

}  // namespace devconfig::uitest
