#pragma once
// When the program is asked to end from outside (the session ends, the system shuts down), nobody is
// there to answer a question: a modal dialog would hold the end off until the session kills the
// program. From that moment every open modal dialog is cancelled, and so is every one that shows
// later (the end itself may meet a failing save and warn of it), so the code that opened it goes on
// with a cancel and the program reaches its end. Progress windows are work under way, not questions:
// they close by themselves.

#include <QObject>

class QDialog;
class QEvent;

namespace foundation::dialogs {

class EndingDialogs : public QObject {
public:
    EndingDialogs();
    ~EndingDialogs() override;
    EndingDialogs(const EndingDialogs&) = delete;
    EndingDialogs& operator=(const EndingDialogs&) = delete;

    // Cancels the modal dialogs now and from now on, for as long as this object lives.
    void endNow();
    bool ending() const { return ending_; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    static bool isQuestion(const QDialog& dialog);
    static void cancel(QDialog& dialog);

    bool ending_ = false;
};

}  // namespace foundation::dialogs
