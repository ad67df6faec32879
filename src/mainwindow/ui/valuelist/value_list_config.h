#pragma once
// TfrmValueListConfig ("Dokumentation der Meßdatenliste für Ausdruck"): the user's own page header of
// the value-list printout, kept in [VLISTCFG]. OK writes all four settings, cancel writes nothing.

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace mainwindow::ui {

class TfrmValueListConfig : public QDialog {
    Q_OBJECT
public:
    explicit TfrmValueListConfig(QWidget* parent = nullptr);

    QLineEdit* headerEdit() const { return header_; }
    QLineEdit* line1Edit() const { return line1_; }
    QLineEdit* line2Edit() const { return line2_; }
    QCheckBox* useCustomBox() const { return useCustom_; }

    void accept() override;

private:
    QLineEdit* header_;
    QLineEdit* line1_;
    QLineEdit* line2_;
    QCheckBox* useCustom_;
};

}  // namespace mainwindow::ui
