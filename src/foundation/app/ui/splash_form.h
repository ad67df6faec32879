#pragma once
// The splash and about window: the product line, the build label and a line of catalogue text over
// the program's artwork. The program entry shows it without an owner while the main window is built;
// the main window frees it 3 s after the start. The about command shows it modally with its "OK"
// button (ShowModal); "OK", Escape or Enter close it.

#include <QDialog>

class QLabel;
class QPushButton;

namespace foundation::app::ui {

class TfrmBrannorSplash : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 532;
    static constexpr int kHeight = 296;

    explicit TfrmBrannorSplash(QWidget* parent = nullptr);

    // The about window: the "OK" button shows and the window runs modally.
    int ShowModal();

    QLabel* productLabel() const { return LMDLabel1; }
    QLabel* buildLabel() const { return Label5; }
    QLabel* textLabel() const { return Label4; }
    QPushButton* okButton() const { return OkButton; }

    // Sets the product text and moves the build label to follow it.
    void setProductText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setTextLabel();
    void placeBuildLabel();

    QLabel* Image1;
    QLabel* LMDLabel1;
    QLabel* Label5;
    QLabel* Label4;
    QPushButton* OkButton;
};

// The splash artwork, drawn for the given size.
QPixmap splashArtwork(const QSize& size);

}  // namespace foundation::app::ui
