#pragma once
// `TLED`: the digital value display: a display item of fixed size that shows its line's newest value
// in large (or small) seven-segment digits on a framed LED background, the line's unit above them
// and the two status indicators at the lower right. Three small buttons switch between the newest
// value and the minimum or maximum the logger stored with that sample. It stores the 270-byte LED
// record after its header record. `tVisLed` is the same display on a picture screen: no value
// buttons, a close button in its header. Main thread only.

#include "diagrams/items/led_record.h"
#include "diagrams/ui/items/bar_led_basis.h"

#include <QFont>

#include <functional>
#include <utility>

namespace diagrams::ui {

class TLED : public TBarLedBasis {
    Q_OBJECT
public:
    explicit TLED(QWidget* parent = nullptr);
    ~TLED() override;

    // 0 the newest value, 1 the newest sample's minimum, 2 its maximum.
    std::uint8_t displayMode() const { return mode_; }
    // The value buttons: 178 minimum, 179 newest value, 180 maximum.
    void BrannorTagCom(int tag);
    foundation::controls::TMultiDiaSpeedButton* minimumButton() const { return minButton_; }
    foundation::controls::TMultiDiaSpeedButton* valueButton() const { return valueButton_; }
    foundation::controls::TMultiDiaSpeedButton* maximumButton() const { return maxButton_; }

    void UpdateForAdded(TDLine& line, std::int32_t first, std::int32_t last) override;
    void CalcWidthAndHeight() override;
    // Where the LED background goes: the area below the header, s further left and 15 lower.
    virtual QRect getLedTop() const;
    void MyPaint(QPainter* painter) override;

    void SetOnColor(std::uint32_t colour) { setColour(LedOnColor, colour); }
    void SetOffColor(std::uint32_t colour) { setColour(LedOffColor, colour); }
    void SetLedBackColor(std::uint32_t colour) { setColour(LedBackColor, colour); }
    void setAsLarge(bool large);
    void SetBounds(int left, int top, int width, int height) override;

    QString GetHint(QPoint pos) const override;
    QString GetHeaderHint() const override { return GetHbText(); }

    // Opens the display settings dialog for this item (nothing until a dialog is plugged in).
    void getDiaSettings();
    static std::function<void(TLED&)>& settingsDialogOpener();

    void SaveToFile(QIODevice& stream) override;
    bool LoadFromFile(QIODevice& stream) override;
    virtual void setExtraInfos(const items::LedRecord&) {}
    virtual void getExtraInfos(items::LedRecord&) const {}

protected:
    // A flat 21 x 21 tool-bar button on the item at (left, 1) with the named glyph.
    foundation::controls::TMultiDiaSpeedButton* addSpeedButton(int tag, int left, const std::function<void()>& onClick,
                                                               const QString& hint, const char* glyph);
    void drawUnitText(QPainter* painter, const QRect& ledTop);
    // The digits, their background and the indicators, in the state's colours.
    void drawDigits(QPainter& painter);
    // The frame parts that widen the item (frame and bevels), the header and the spacing. The header's
    // height does not depend on its text, so a long title never changes the size.
    items::LedItemFrame itemFrame();
    void applySize(QSize size);

    std::uint8_t mode_ = 0;

private:
    void setColour(std::uint32_t& field, std::uint32_t colour);
    // `ShowvNormal`, `ShowVMin`, `ShowvMax`: mode 0, 1 or 2, only with a line and a new mode.
    void showReading(std::uint8_t mode);

    // The item's font and the bold one of the unit text made from it.
    std::pair<QFont, QFont> unitFont_;
    foundation::controls::TMultiDiaSpeedButton* valueButton_ = nullptr;
    foundation::controls::TMultiDiaSpeedButton* minButton_ = nullptr;
    foundation::controls::TMultiDiaSpeedButton* maxButton_ = nullptr;
};

class tVisLed : public TLED {
    Q_OBJECT
public:
    explicit tVisLed(QWidget* parent = nullptr);
    void MyPaint(QPainter* painter) override;
};

}  // namespace diagrams::ui
