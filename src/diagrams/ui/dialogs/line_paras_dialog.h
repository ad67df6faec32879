#pragma once
// TfrmLineParas ("Linienparameter"): the drawing colour, line style (1-10) and width (1-9) of data
// lines, for all lines of the measurement or for those of one diagram. The values belong to the
// lines, so every diagram that shows a line draws it the same way. Loading another line writes the
// values shown back into the previous one; while the list holds two lines or more a change also goes
// at once to every selected line. "Abbrechen", Escape and the close button put every listed line back
// as it was. When the dialog closes, every line tells its observers, so the diagrams redraw. Main
// thread only.

#include <QDialog>

#include <cstdint>
#include <vector>

class QListWidget;

namespace measuring::line {
class TDLine;
}
namespace foundation::controls {
class TSelectColor;
}
namespace foundation::dialogs {
class TFMODListView;
class TMySpinEdit;
}  // namespace foundation::dialogs

namespace diagrams::ui {

class TDiaBasis;

class TfrmLineParas : public QDialog {
    Q_OBJECT
public:
    // Lists all lines of the measurement and loads the first.
    explicit TfrmLineParas(QWidget* parent = nullptr);
    ~TfrmLineParas() override;

    // Lists the diagram's lines instead (null keeps all lines).
    void SetApplyDia(TDiaBasis* diagram);
    // A click on a row: writes the shown values into the current line (not on the first load) and
    // shows the row's line.
    void loadLine(int row);
    void setColour(std::uint32_t colour);
    void setStyle(int style);
    void setWidth(int width);
    void OKBtnClick();

    measuring::line::TDLine* currentLine() const;
    std::uint32_t colour() const { return colour_; }
    int style() const { return style_; }
    int lineWidth() const { return width_; }
    foundation::dialogs::TFMODListView* lineList() const { return All_Lines; }
    QListWidget* styleList() const { return LineParabox; }
    QWidget* preview() const { return Muster; }

    // A style entry as the list draws it, and the preview as the panel shows it.
    QImage styleEntryImage(int style, bool selected, QSize size) const;
    QImage previewImage(QSize size) const;

    static constexpr int kHelpContext = 2205;
    static constexpr int kStyles = 10;

protected:
    void done(int result) override;

private:
    void fillLines(const std::vector<measuring::line::TDLine*>& lines);
    measuring::line::TDLine* lineAt(int row) const;
    void writeInto(measuring::line::TDLine& line) const;
    // A changed value: the preview, and with two rows or more every selected line.
    template <typename Apply>
    void changed(Apply apply);

    // The listed lines as they looked when listed, put back when the dialog is left without OK.
    struct KeptLook {
        std::int32_t handle;
        std::int32_t colour;
        std::uint8_t width;
        std::uint8_t style;
    };
    std::vector<KeptLook> kept_;
    foundation::dialogs::TFMODListView* All_Lines;
    foundation::controls::TSelectColor* SelectColor1;
    QListWidget* LineParabox;
    foundation::dialogs::TMySpinEdit* MySpinEdit1;
    QWidget* Muster;
    std::int32_t currentHandle_ = -1;  // the line is looked up by its handle: it may have gone
    std::uint32_t colour_ = 0;
    int style_ = 1;
    int width_ = 1;
    bool firstLoad_ = true;
    bool showing_ = false;
};

// The dialog for the lines of a diagram (null: all lines of the measurement), shown modally.
void openLineParameters(TDiaBasis* diagram, QWidget* parent);

}  // namespace diagrams::ui
