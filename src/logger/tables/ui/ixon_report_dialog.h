#pragma once
// `TfrmIxonReport`: asks for the title data of the device documentation (plant, system, location)
// before the report runs. It shows the values kept in the program INI file; "Ok" keeps the entered
// ones there.

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace logger::tables::ui {

class TfrmIxonReport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmIxonReport(QWidget* parent = nullptr);

    QLineEdit* edit1() const { return edit1_; }  // the system
    QLineEdit* edit2() const { return edit2_; }  // the plant
    QPlainTextEdit* memo1() const { return memo1_; }  // the location, one line each

    // Loads the values (FormCreate) and saves them ("Ok").
    void FormCreate();
    void Button1Click();

private:
    QLineEdit* edit1_;
    QLineEdit* edit2_;
    QPlainTextEdit* memo1_;
};

}  // namespace logger::tables::ui
