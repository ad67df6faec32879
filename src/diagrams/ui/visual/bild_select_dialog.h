#pragma once
// TfrmBildSelect ("Zeichnung hinzufügen..."): adds a named picture screen with its background
// picture to the project and shows it; the dialog stays open for further screens. The picture is
// chosen from .jpg and .bmp files (any letter case) starting in the picture folder, which then
// remembers the chosen file's folder. Main thread only.

#include <QDialog>
#include <QStringList>

class QLineEdit;

namespace diagrams::ui {

class tVisualPrj;

class TfrmBildSelect : public QDialog {
    Q_OBJECT
public:
    // Without a project "&Zuweisen" adds nothing.
    explicit TfrmBildSelect(tVisualPrj* project = nullptr, QWidget* parent = nullptr);
    ~TfrmBildSelect() override;

    // "...": the open dialog, then pictureChosen with its file.
    void Win95SpeedButton1Click();
    // The folder the open dialog starts in: the picture folder, the program folder when unset.
    static QString pictureFolder();
    // The chosen file is shown and its folder becomes the picture folder.
    void pictureChosen(const QString& file);
    // The file patterns of the open dialog's first entry: .jpg and .bmp in any letter case.
    static QStringList pictureNameFilters();
    // The filters the open dialog offers ("Alle", JPEG, bitmaps), each spelling both letter cases.
    static QStringList pictureDialogFilters();

    // The text id of the first failing check (0 when the screen can be added).
    int refusal() const;
    // "&Zuweisen": warns with the refusal, else adds and shows the screen.
    void HelpBtnClick();

    QLineEdit* nameEdit() const { return Edit1; }
    QLineEdit* fileEdit() const { return Edit2; }

    static constexpr int kNameMissing = 1241;
    static constexpr int kNameTaken = 1242;
    static constexpr int kPictureMissing = 1243;

private:
    tVisualPrj* project_;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
};

}  // namespace diagrams::ui
