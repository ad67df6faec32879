#pragma once
// The configuration-error window: shown before a measurement or an automatic read-out starts when
// the configuration of at least one device differs from the stored one. It lists the problem lines
// the main window collected; "Ok" closes it.

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace foundation::app::ui {

class TfrmCRCError : public QDialog {
    Q_OBJECT
public:
    // Sounds the standard beep.
    explicit TfrmCRCError(QWidget* parent = nullptr);

    // Fills the list with the lines, or clears it.
    void SetStrings(const QStringList& lines);
    void SetStrings();

private:
    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QPlainTextEdit* Memo1;
    QPushButton* OkBtn;
};

}  // namespace foundation::app::ui
