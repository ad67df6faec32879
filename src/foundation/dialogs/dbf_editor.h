#pragma once
// The language database editor, a developer tool: browses and edits the records of a language
// database one at a time (name, key, German key and the first three languages), and recomputes the
// keys of every record. The columns it does not show keep their stored values.

#include "foundation/text/language_switcher.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QToolButton;
class QPushButton;

namespace foundation::dialogs {

class TMySpinEdit;

class TDbfEditform : public QDialog {
    Q_OBJECT
public:
    static constexpr int kEdits = 6;

    // Opens the database file (the editor shows empty, disabled fields when it cannot).
    explicit TDbfEditform(const QString& file, QWidget* parent = nullptr);
    ~TDbfEditform() override;

    void First();
    void Prior();
    void Next();
    void Last();
    void Append();
    // Stores the six edits into the current record; false (with the error shown) when the key
    // column is no decimal number, and the record stays unwritten.
    bool Writerecord();
    void LoadFile(const QString& file);
    // Recomputes the keys of every record from its name and German text and writes it.
    void RecomputeAll();
    // Goes to record number v (1-based), limited to the records there are.
    void SpinChanged(std::int32_t v);
    void EditLeft(int edit);

    int CurrentRecord() const;
    int RecordCount() const;
    bool isTableOpen() const;
    QLineEdit* edit(int i) const { return edits_[static_cast<std::size_t>(i)]; }
    TMySpinEdit* spin() const { return spin_; }
    QLabel* recordLabel() const { return recordLabel_; }
    QLabel* lengthLabel(int i) const { return lengths_[static_cast<std::size_t>(i)]; }
    bool modified() const { return modified_; }

    // Shows an error; tests replace it (the default is a message box).
    std::function<void(const QString&)> onError;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void openTable();
    void showRecord();
    void saveIfModified();
    void goTo(int record);
    void enableAll(bool on);

    text::TLanguageSwitcher table_;
    std::array<QLineEdit*, kEdits> edits_{};
    std::array<QLabel*, 3> lengths_{};
    QLabel* fileLabel_;
    QLabel* recordLabel_;
    TMySpinEdit* spin_;
    std::vector<QToolButton*> tools_;
    QPushButton* recompute_;
    bool modified_ = false;
    bool settingSpin_ = false;
};

// Asks for a language database file ("DBase-Dateien"); empty when none was chosen.
QString chooseLanguageDatabase(QWidget* parent = nullptr);

// The developer command "mklswitch-edit": the editor, modal, on file, or on a database chosen first
// when file is empty (nothing happens when none is chosen). Returns the file the editor opened.
QString EditLanguageDatabase(const QString& file, QWidget* parent = nullptr);

}  // namespace foundation::dialogs
