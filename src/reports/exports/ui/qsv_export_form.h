#pragma once
// "Exportkonfiguration": edits the named export definitions. A combo box chooses or names a
// definition; "Vorhandene Kanäle:" lists the active lines of the line list, "Exportierte Kanäle" the
// lines of the current definition; ">" and "<" (or a double click) move lines between them. "&Ok"
// keeps the changes in memory for the dialog that opened it to store; Escape and the window's close
// put the definitions back as the dialog found them.

#include "measuring/list/line_rows.h"
#include "reports/exports/export_definitions.h"

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QListWidget;
class QPushButton;

namespace reports::exports::ui {

// Where the dialog finds its lines; by default the program's line list after the measurement set-up
// has created the lines of all configured channels.
struct LineRowSource {
    std::function<void()> createLines;
    std::function<std::vector<measuring::list::TLineRow>()> rows;
    std::function<bool(std::int32_t handle, measuring::list::TLineRow& row)> rowOf;
};

class TfrmQSVExport : public QDialog {
    Q_OBJECT

public:
    // collection: the program's when none is given.
    explicit TfrmQSVExport(QWidget* parent = nullptr, tExportCollection* collection = nullptr,
                           LineRowSource lines = {});

    // Letters A-Z and a-z, digits, blank, "-" and "_".
    static bool admittedNameCharacter(QChar c);

    QComboBox* names() const { return combo_; }
    QListWidget* available() const { return all_; }
    QListWidget* exported() const { return chosen_; }
    TOneExpConf* current() const { return current_; }

    // ">": the selected available lines join the current definition, in list order.
    void BitBtn4Click();
    // "<": the selected entries leave the current definition.
    void BitBtn5Click();
    // The typed name: an existing one (any letter case) becomes current, a new one is created.
    void ComboBox1Exit();
    // Escape and the window's close: the changes made here are dropped.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillNames();
    void select(int index);
    void LadeExpConf();
    void OkClick();

    tExportCollection& collection_;
    tExportCollection::Snapshot definitionsAsFound_;
    LineRowSource lines_;
    TOneExpConf* current_ = nullptr;
    QComboBox* combo_ = nullptr;
    QListWidget* all_ = nullptr;
    QListWidget* chosen_ = nullptr;
    bool leaving_ = false;
};

}  // namespace reports::exports::ui
