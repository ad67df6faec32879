#pragma once
// TfrmFileInfo ("Datei-Information"): edits the title, the editor's name and the comment lines of the
// measurement document, kept in the measurement set-up. OK stores them (the set-up marks itself
// changed); cancel leaves the set-up as it was.

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace logger::setup {
class DArudezo;
}

namespace diagrams::ui {

class TfrmFileInfo : public QDialog {
    Q_OBJECT
public:
    // setup: the measurement set-up whose file information is shown (the program's one by default).
    explicit TfrmFileInfo(logger::setup::DArudezo* setup = nullptr, QWidget* parent = nullptr);

    QLineEdit* titleEdit() const { return eTitel; }
    QLineEdit* editorEdit() const { return eBearbeiter; }
    QPlainTextEdit* commentEdit() const { return eKommentar; }
    void OkClick();

    static constexpr int kHelpContext = 2080;

private:
    logger::setup::DArudezo& setup_;
    QLineEdit* eTitel;
    QLineEdit* eBearbeiter;
    QPlainTextEdit* eKommentar;
};

}  // namespace diagrams::ui
