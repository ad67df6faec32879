#pragma once
// Helpers of the configuration window tests: the application object, answering message boxes,
// leaving a field the way a user does, and screenshots for review.

#include <QString>
#include <QStringList>

#include <memory>

class QLineEdit;
class QWidget;

namespace devconfig::uitest {

void ensureApplication();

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

// Saves what widget shows into <build>/screenshots/<name>.png; returns the file's path.
QString saveScreenshot(QWidget* widget, const QString& name);

}  // namespace devconfig::uitest
