#pragma once
// The program's push button with a glyph strip and caption: flat with a raised edge while the mouse
// is over it, stock kinds (OK, Cancel, Help, ...) with their own glyphs, captions and modal results,
// and an optional drop-down menu. Space neither clicks it nor goes further.

#include "foundation/dialogs/button_glyph.h"
#include "foundation/dialogs/button_layout.h"

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include <cstdint>
#include <functional>

namespace foundation::dialogs {

enum class TBitBtnWithColorKind {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll
};
enum class TButtonStyle { bsAutoDetect, bsWin31, bsNew };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

struct StockKind {
    const char* caption;
    bool isDefault;
    bool isCancel;
    int modalResult;
};
const StockKind& stockKind(TBitBtnWithColorKind kind);
// The stock glyph strip of a kind (up and disabled image), made once.
const QImage& stockGlyph(TBitBtnWithColorKind kind);

class TFlatBitBtn : public QPushButton {
    Q_OBJECT
public:
    enum GlyphState { gsUp = 0, gsDisabled = 1, gsDown = 2, gsExclusive = 3 };
    using NotifyEvent = std::function<void(TFlatBitBtn& sender)>;

    explicit TFlatBitBtn(QWidget* parent = nullptr);

    TBitBtnWithColorKind Kind();
    void SetKind(TBitBtnWithColorKind kind);
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool on) { cancel_ = on; }
    bool Default() const { return isDefault(); }
    void SetDefault(bool on) { setDefault(on); }

    QColor Color() const { return colour_; }
    void SetColor(const QColor& colour);
    const QImage& Glyph() const { return glyph_.Glyph(); }
    void SetGlyph(const QImage& strip);
    int NumGlyphs() const { return glyph_.NumGlyphs(); }
    void SetNumGlyphs(int n);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout layout);
    int Margin() const { return margin_; }
    void SetMargin(int margin);
    int Spacing() const { return spacing_; }
    void SetSpacing(int spacing);
    bool Flat() const { return flat_; }
    void SetFlat(bool on);
    bool Down() const { return down_; }
    void SetDown(bool on);
    // Kept with the button and repainted on change; the face looks the same whatever they are, and
    // the caption is drawn in the font colour in every state.
    TButtonStyle Style() const { return style_; }
    void SetStyle(TButtonStyle style);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    bool HotTrack() const { return hotTrack_; }
    void SetHotTrack(bool on);
    QColor HighlightColor() const { return highlightColour_; }
    void SetHighlightColor(const QColor& colour);
    QMenu* DropDownMenu() const { return menu_; }
    void SetDropDownMenu(QMenu* menu) { menu_ = menu; }
    bool mouseIn() const { return mouseIn_; }

    // The image of a state for the current colour (built once per state and colour, kept in the
    // shared list of its size).
    QImage glyphImage(GlyphState state);
    // The transparent colour of the strip: its bottom-left pixel.
    QColor transparentColour() const { return glyph_.TransparentColour(); }
    const TButtonGlyph& buttonGlyph() const { return glyph_; }

    // bkHelp shows the help topic of the nearest control with a help context, bkClose closes the
    // form; otherwise the modal result ends a dialog and OnClick is raised.
    virtual void Click();
    void DropDown();

    NotifyEvent OnClick;
    NotifyEvent OnMouseEnter;
    NotifyEvent OnMouseExit;
    std::function<void(TFlatBitBtn& sender, bool& allowDrop)> OnDropping;
    std::function<void(TFlatBitBtn& sender, int x, int y)> OnDropDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TBitBtnWithColorKind kind_ = TBitBtnWithColorKind::bkCustom;
    int modalResult_ = 0;
    bool cancel_ = false;
    bool glyphReplaced_ = false;
    QColor colour_;
    TButtonGlyph glyph_;
    TButtonLayout layout_ = TButtonLayout::blGlyphLeft;
    int margin_ = -1;
    int spacing_ = 4;
    bool flat_ = true;
    bool down_ = false;
    TButtonStyle style_ = TButtonStyle::bsAutoDetect;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool hotTrack_ = false;
    QColor highlightColour_ = Qt::black;
    bool mouseIn_ = false;
    bool dropDownOpen_ = false;
    QPointer<QMenu> menu_;
};

}  // namespace foundation::dialogs
