#pragma once
// The printer set-up dialog ("Drucker einrichten"): the printer the program prints on, the printer's
// own set-up ("pgst.cfg"), the page margins, the orientation and the use of colours. Margins, orientation
// and colours are stored whenever the dialog closes, with "&Ok" and "&Abbrechen" alike; so is the file
// of the PDF file printer, which the list offers after the installed printers.

#include "foundation/text/catalogue_user.h"

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace foundation::dialogs {
class TMySpinEdit;
}

namespace reports::print {

class TfrmDefprn : public QDialog {
    Q_OBJECT
public:
    // Lists the installed printers and reads [PRINTER].
    explicit TfrmDefprn(QWidget* parent = nullptr);

    // "Als Standarddrucker setzen" (and a double click in the list): the selected printer becomes the
    // program's printer.
    void BitBtn1Click();
    // "&Einrichten": the selected printer becomes the program's printer, "pgst.cfg" is deleted when it
    // belonged to another one, and the printer dialog stores the set-up in it.
    void EinrichtenClick();
    void orientClick();
    void UseColorClick();
    // "...": the file the PDF file printer writes, chosen in a save dialog.
    void choosePdfFile();

    QListWidget* printerList() const { return printers_; }
    QLabel* currentPrinterLabel() const { return current_; }
    foundation::dialogs::TMySpinEdit* topEdit() const { return top_; }
    foundation::dialogs::TMySpinEdit* bottomEdit() const { return bottom_; }
    foundation::dialogs::TMySpinEdit* leftEdit() const { return left_; }
    foundation::dialogs::TMySpinEdit* rightEdit() const { return right_; }
    QCheckBox* useColorsBox() const { return useColors_; }
    QRadioButton* portraitButton() const { return portrait_; }
    QRadioButton* landscapeButton() const { return landscape_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* setupButton() const { return setup_; }
    // The file of the PDF file printer; usable while that printer is the program's.
    QLineEdit* pdfFileEdit() const { return pdfFile_; }

    // The orientation text and colour flag as they will be stored.
    QString orientation() const { return orientation_; }
    bool useColors() const { return colors_; }

protected:
    // FormClose: every close stores the margins, the orientation and the colour flag.
    void done(int result) override;

private:
    void SetzeDrucker();
    // The offered printers by their shown names, in the language of now.
    void showPrinterNames();
    void showPdfFile(const QString& path);

    QListWidget* printers_;
    QLabel* current_;
    foundation::dialogs::TMySpinEdit* top_;
    foundation::dialogs::TMySpinEdit* bottom_;
    foundation::dialogs::TMySpinEdit* left_;
    foundation::dialogs::TMySpinEdit* right_;
    QCheckBox* useColors_;
    QRadioButton* portrait_;
    QRadioButton* landscape_;
    QPushButton* setDefault_;
    QPushButton* setup_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* help_;
    QLineEdit* pdfFile_;
    QPushButton* pdfBrowse_;
    QString orientation_;
    bool colors_ = true;
    // Names the file printer anew when the language changes while the window is open.
    std::unique_ptr<foundation::text::CatalogueUser> languageUser_;
};

}  // namespace reports::print
