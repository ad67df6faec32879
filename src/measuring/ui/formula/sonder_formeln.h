#pragma once
// `TfrmSonderFormeln` ("Feuchte-Formeln erstellen"): the user checks one temperature line ("°C") and
// one relative humidity line ("%H") of the device channels and creates from them a formula line of
// absolute humidity, mixing ratio or dew point through the create-formulas handler that the formula
// entry window installs. It stays open, so several can be made. Modal; main thread.

#include "measuring/lineselect/line_select_model.h"

#include <QDialog>

#include <functional>
#include <vector>

class QPushButton;
class QWidget;

namespace measuring::list {
class tMultiLine;
}

namespace measuring::lineselect {
class TVNLineSelectList;
}

namespace measuring::formula::ui {

class TfrmSonderFormeln : public QDialog {
    Q_OBJECT
public:
    // humidity name, temperature name, description, short name, kind (0 AH, 1 AHKG, 2 TP).
    using CreateFormulas = std::function<void(const QString& humidity, const QString& temperature,
                                              const QString& description, const QString& name, int kind)>;

    explicit TfrmSonderFormeln(QWidget* parent = nullptr);
    TfrmSonderFormeln(const list::tMultiLine& lines, QWidget* parent);

    // The opener's list of checked lines (the selection list's destination).
    void SetLineList(lineselect::LineList* list);
    void SetCreateFormulas(CreateFormulas handler);

    // The temperature and the humidity line among exactly two checked lines (null when not found).
    void FindLines();
    // Creates quantity kind through the handler when both lines are found.
    void Create(int kind);

    line::TDLine* temperatureLine() const { return temperature_; }
    line::TDLine* humidityLine() const { return humidity_; }
    lineselect::TVNLineSelectList* lineList() const { return list_; }
    QWidget* buttonPanel() const { return panel_; }
    QPushButton* kindButton(int kind) const { return buttons_[static_cast<std::size_t>(kind)]; }

private:
    void enableButtons();

    lineselect::LineList sources_;
    lineselect::TVNLineSelectList* list_;
    QWidget* panel_;
    std::vector<QPushButton*> buttons_;
    CreateFormulas create_;
    line::TDLine* temperature_ = nullptr;
    line::TDLine* humidity_ = nullptr;
};

}  // namespace measuring::formula::ui
