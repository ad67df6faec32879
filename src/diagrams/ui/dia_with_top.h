#pragma once
// `TDiaWithTop`: the diagram window with a header bar: the title in its own font, colours and
// alignment, with buttons at its right end that close, enlarge or restore and hide the window (they
// post WM_USER+142, +143 and +214 with the window's diagram handle to the main window). It stores the
// header record after the window record and the line references. New windows take their header
// colours and alignment from [STANDARDDIASETTINGS]. Main thread only.

#include "diagrams/ui/dia_basis.h"
#include "diagrams/ui/dia_parts.h"

namespace foundation::controls {
class TMultiDiaSpeedButton;
}

namespace diagrams::ui {

class TDiaWithTop : public TDiaBasis {
    Q_OBJECT
public:
    explicit TDiaWithTop(QWidget* parent = nullptr, bool reportsStatus = true,
                         std::optional<std::int32_t> handle = std::nullopt);
    ~TDiaWithTop() override;

    QString GetHbText() const override { return top_.text; }
    void SetHbText(const QString& text) override;

    std::uint8_t HeaderBevel() const { return top_.bevel; }
    void SetHeaderBevel(std::uint8_t bevel);
    std::uint32_t HeaderBackGround() const { return top_.startColor; }
    void SetHeaderBackGround(std::uint32_t colour);
    // The end colour always becomes the background: the header is drawn in one colour.
    std::uint32_t HeaderBackEnd() const { return top_.endColor; }
    void SetHeaderBackEnd(std::uint32_t colour);
    std::uint32_t HeaderColor() const { return top_.textColor; }
    void SetHeaderColor(std::uint32_t colour);
    std::uint8_t HeaderAlignment() const { return top_.alignment; }
    void SetHeaderAlignment(std::uint8_t alignment);
    const QFont& HeaderFont() const { return top_.getHeaderFont(); }
    void SetHeaderFont(const QFont& font);
    bool ShowHeader() const { return showHeader_; }
    void SetShowHeader(bool value);
    NotifyEvent HeaderDblClick;

    virtual bool HasButtons() const { return true; }
    // Pixels at the header's right end that its text leaves free on the screen: a button of the item's
    // own stands there.
    virtual int headerTextReserve() const { return 0; }
    virtual QString GetHeaderHint() const;
    int getHeaderHeight() const;
    const TMyTop& headerPart() const { return top_; }

    // Closing, zooming and minimising by the header's buttons: only for someone who may operate (the
    // manager sets it as the lock changes); the buttons are enabled only while shown besides.
    void setHeaderButtonsAllowed(bool allowed);
    foundation::controls::TMultiDiaSpeedButton* closeButton() const { return close_; }
    foundation::controls::TMultiDiaSpeedButton* zoomButton() const { return zoom_; }
    foundation::controls::TMultiDiaSpeedButton* restoreButton() const { return large_; }
    foundation::controls::TMultiDiaSpeedButton* minimizeButton() const { return minimize_; }

    void OverViewDiaAbschalten() override;
    void OverViewDiaAnschalten(int height) override;
    QRect RectAnpassen(const QRect& rect, bool withHeader) const override;
    void MyPaint(QPainter* painter) override;
    void CopyToDia(TDiaBasis& target) const override;
    void SaveToFile(QIODevice& stream) override;
    bool LoadFromFile(QIODevice& stream) override;
    QString hintAt(QPoint pos) const;
    QString GetHint(QPoint pos) const override { return hintAt(pos); }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The handle the header buttons post (an overview's buttons act on its host).
    virtual std::int32_t buttonsHandle() const { return Diahandle; }
    // The header setters go to the overview as well.
    TDiaWithTop* headerOverview() const;
    // Right after MyPaint: what it filled with the background colour and left so (below the header).
    QRect plainArea() const { return plainArea_; }
    // Takes a read header record (the containers read their blocks ahead).
    void applyHeader(const HeaderRecord& record);

private:
    void headerChanged(bool tellManager);
    void PositionSpeedButton();
    void TagCom(int tag);

    TMyTop top_;
    bool showHeader_ = true;
    bool headerButtonsAllowed_ = true;
    QRect plainArea_;
    foundation::controls::TMultiDiaSpeedButton* close_ = nullptr;
    foundation::controls::TMultiDiaSpeedButton* zoom_ = nullptr;
    foundation::controls::TMultiDiaSpeedButton* large_ = nullptr;
    foundation::controls::TMultiDiaSpeedButton* minimize_ = nullptr;
};

}  // namespace diagrams::ui
