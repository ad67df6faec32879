/*
 * Shows the newest sample of one data line as digits, with a unit text above and indicators beside
 * them. A sample notice enters through UpdateForAdded, which picks value, minimum or maximum by
 * mode_ and hands it to SetZahl; a value button goes through BrannorTagCom to showReading, which
 * writes the digits itself. MyPaint draws the unit text and then the digits, and a null painter
 * means print output, which gets only the unit text. The window's size follows from the digit
 * block, so a change of digit size must end in CalcWidthAndHeight.
 */
#include "diagrams/ui/items/led_display.h"

#include "diagrams/items/item_line.h"
#include "diagrams/layout_units.h"
#include "diagrams/ui/bitmap_cache.h"
#include "diagrams/ui/colours.h"
#include "diagrams/ui/diagram_settings.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/text/lang.h"
#include "foundation/util/colorref.h"
#include "logger/setup/unit_table.h"
#include "reports/print/ui/my_vpe.h"

#include <QIODevice>
#include <QPainter>

namespace diagrams::ui {

namespace {

namespace di = diagrams::items;
using foundation::controls::TMultiDiaSpeedButton;

constexpr int kMinimumTag = 178;
constexpr int kValueTag = 179;
constexpr int kMaximumTag = 180;

}  // namespace

// Virtual calls made here stop at this class, so CalcWidthAndHeight is this version even when a
// derived item is being built; a derived class with its own size rule has to call it again in its
// constructor.
TLED::TLED(QWidget* parent) : TBarLedBasis(parent, true) {
    CalcWidthAndHeight();
    const DisplayDigits digits = readDisplayDigits();
    SetVk(digits.beforePoint);
    SetNk(digits.afterPoint);
    Sizeable = false;
    repaintNeeded_ = true;
    SetHbText(foundation::text::GetText(1023, QStringLiteral("StResDigiView")));
    SetNTS(false);
    const auto valueButton = [this](int tag, int left, const char* glyph) {
        return addSpeedButton(tag, left, [this, tag] { BrannorTagCom(tag); }, {}, glyph);
    };
    // The places are 16 apart and each button becomes 17 wide below, so neighbours share one pixel
    // column (126 to 142, then 142 to 158).
    minButton_ = valueButton(kMinimumTag, 126, "BRANNORLEFTARROW");
    valueButton_ = valueButton(kValueTag, 142, "BRANNORMITTE");
    maxButton_ = valueButton(kMaximumTag, 158, "BRANNORTRIGHTARROW");
    // Group 999: exactly one of the three is down.
    for (TMultiDiaSpeedButton* b : {minButton_, valueButton_, maxButton_}) {
        b->setCheckable(true);
        b->setGeometry(b->x(), 25, 17, 17);
    }
    valueButton_->setChecked(true);
}

TLED::~TLED() = default;

// The item is the button's Qt parent and deletes it. The click runs the handler passed in; the tag
// property is only stored on the button.
TMultiDiaSpeedButton* TLED::addSpeedButton(int tag, int left, const std::function<void()>& onClick,
                                           const QString& hint, const char* glyph) {
    auto* button = new TMultiDiaSpeedButton(this);
    if (glyph && *glyph)
        button->setIcon(QIcon(QPixmap::fromImage(diagramGlyph(QString::fromLatin1(glyph)))));
    button->setToolTip(hint);
    button->setGeometry(left, 1, 21, 21);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setProperty("tag", tag);
    connect(button, &QToolButton::clicked, this, onClick);
    return button;
}

// Tag 180 gives mode 2, 178 gives mode 1, and any other tag counts as the newest value.
void TLED::BrannorTagCom(int tag) {
    // The newest sample's maximum, minimum or value; the limit state stays as it is.
    showReading(tag == kMaximumTag ? 2 : tag == kMinimumTag ? 1 : 0);
    // The down button follows the mode (a press without effect leaves the mode's button down).
    minButton_->setChecked(mode_ == 1);
    valueButton_->setChecked(mode_ == 0);
    maxButton_->setChecked(mode_ == 2);
}

// Without a line the mode stays as it was. With a line but no sample the digits get the no-value
// mark, yet the mode still changes, so the next sample is shown in the chosen mode.
void TLED::showReading(std::uint8_t mode) {
    TDLine* line = ReturnLine();
    if (mode_ == mode || !line)
        return;
    const di::NewestSample newest = di::newestSample(*line);
    const double reading = mode == 1 ? newest.min : mode == 2 ? newest.max : newest.value;
    FLED->SetZahl(newest.present ? reading : foundation::time::kNoValue);
    redrawValue();
    mode_ = mode;
}

// The arguments are ignored: the item asks its own line for the newest sample, so a notice
// covering several samples shows just the last one.
void TLED::UpdateForAdded(TDLine&, std::int32_t, std::int32_t) {
    if (!FOnline)
        return;
    TDLine* line = ReturnLine();
    if (!line)
        return;
    const di::NewestSample newest = di::newestSample(*line);
    if (!newest.present)
        return;
    // The value's own limit state: the line's report of a changed state can come cycles later.
    FLimitState = newest.limitState;
    SetZahl(mode_ == 1 ? newest.min : mode_ == 2 ? newest.max : newest.value);
    SetNTS(true);
}

di::LedItemFrame TLED::itemFrame() {
    di::LedItemFrame frame;
    if (ShowHeader())
        frame.headerHeight = getHeaderHeight();
    frame.spacing = diaUnits().u3;
    frame.framed = Framed;
    frame.outerBevel = BevelOuter != 0;
    frame.innerBevel = BevelInner != 0;
    frame.bevelWidth = BevelWidth;
    return frame;
}

// Equal lower and upper limits are what keep the item at a fixed size. They are set before the
// resize, so the new size already lies within them. Both measures must fit in 16 bits.
void TLED::applySize(QSize size) {
    SetMinWidth(static_cast<std::int16_t>(size.width()));
    SetMaxWidth(static_cast<std::int16_t>(size.width()));
    SetMinHeight(static_cast<std::int16_t>(size.height()));
    SetMaxHeight(static_cast<std::int16_t>(size.height()));
    if (this->size() != size)
        resize(size);
    repaintNeeded_ = true;
    SetNTS(false);
}

void TLED::CalcWidthAndHeight() {
    applySize(di::ledItemSize(FLED->GetWidth(), FLED->GetHeight(), Large, itemFrame()));
}

// Only the left and top edges move; right and bottom stay. With u3 at 4, an area starting at (10,
// 20) becomes one starting at (6, 35), 4 wider and 15 lower in height.
QRect TLED::getLedTop() const {
    QRect r = RectAnpassen(GetClientRect(), true);
    r.setLeft(r.left() - diaUnits().u3);
    r.setTop(r.top() + 15);
    return r;
}

// The text position takes back the left shift of getLedTop and lands 2 pixels below the top of the
// inner area (15 - 13).
void TLED::drawUnitText(QPainter* painter, const QRect& ledTop) {
    QString unit;
    if (FUnit >= 0)
        unit = logger::setup::Einheit().RTEinheitDat(FUnit);
    if (unit.isEmpty())
        unit = QStringLiteral("< >");
    TDLine* line = ReturnLine();
    const std::uint32_t colour = line ? static_cast<std::uint32_t>(TDLineView(*line).display().Farbe) : 0x0000FF;
    const QPoint at(ledTop.left() + diaUnits().u3, ledTop.top() - 13);
    if (!painter) {
        if (auto* doc = reports::print::MyVPE()) {
            // The document's font is shared with whatever prints next, so the earlier style is put
            // back after the bold text.
            const std::uint8_t style = doc->Font.style();
            doc->Font.setStyle(static_cast<std::uint8_t>(style | reports::print::fsBold));
            doc->Font.setColor(colour);
            doc->TextOut(at.x(), at.y(), unit);
            doc->Font.setStyle(style);
        }
        return;
    }
    // The bold font is rebuilt only when the item's own font has changed, not at each paint.
    if (unitFont_.first != font()) {
        QFont bold = font();
        bold.setBold(true);
        unitFont_ = {font(), bold};
    }
    const QColor ink = foundation::util::fromColorRef(colour);
    const QRect box(at, QSize(200, 40));
    const int flags = Qt::AlignLeft | Qt::AlignTop;
    if (drawTextOnFlat(*painter, unitFont_.second, box, flags, unit, ink, toQColor(BackGroundColor, palette()),
                       plainArea()))
        return;
    painter->save();
    painter->setFont(unitFont_.second);
    painter->setPen(ink);
    painter->drawText(box, flags, unit);
    painter->restore();
}

// The colours are set first because the background and the digits drawn next use them.
void TLED::drawDigits(QPainter& painter) {
    applyStateColours();
    FLED->DrawDirectBack(painter, getLedTop());
    FLED->DrawDirect(painter);
    DrawPastBrokenAndInjured(painter, ReturnLine());
}

void TLED::MyPaint(QPainter* painter) {
    // While the user drags an edge, the text and digits are left out unless drawing during sizing
    // is switched on.
    TDiaWithTop::MyPaint(painter);
    if (direction::isResize(direction()) && !DrawOnSizeing())
        return;
    drawUnitText(painter, getLedTop());
    if (painter)
        drawDigits(*painter);
}

void TLED::setColour(std::uint32_t& field, std::uint32_t colour) {
    if (colour == field)
        return;
    field = colour;
    repaintNeeded_ = true;
    SetNTS(true);
    Invalidate();
}

void TLED::setAsLarge(bool large) {
    if (large == Large)
        return;
    Large = large;
    // The digit block must switch before CalcWidthAndHeight, which reads its width and height.
    FLED->setAsLarge(large);
    repaintNeeded_ = true;
    Invalidate();
    CalcWidthAndHeight();
}

void TLED::SetBounds(int left, int top, int width, int height) {
    TBarLedBasis::SetBounds(left, top, width, height);
    SetNTS(true);
}

QString TLED::GetHint(QPoint pos) const {
    const QString header = TBarLedBasis::GetHint(pos);
    if (!header.isEmpty() || !ReturnLine())
        return header;
    return indicatorHint(pos);
}

std::function<void(TLED&)>& TLED::settingsDialogOpener() {
    // One opener serves all displays; callers assign it through the returned reference.
    static std::function<void(TLED&)> opener;
    return opener;
}

void TLED::getDiaSettings() {
    if (settingsDialogOpener())
        settingsDialogOpener()(*this);
    SetNTS(true);
}

void TLED::SaveToFile(QIODevice& stream) {
    // The base data comes first, then the fixed-length record, and LoadFromFile relies on that
    // order. getExtraInfos lets a derived item add its own fields before the bytes are written.
    TBarLedBasis::SaveToFile(stream);
    di::LedRecord record = di::ledRecord(GetVk(), GetNk());
    getExtraInfos(record);
    stream.write(reinterpret_cast<const char*>(record.data()), static_cast<qint64>(record.size()));
    SetNTS(false);
}

bool TLED::LoadFromFile(QIODevice& stream) {
    const qint64 start = stream.pos();
    if (!TBarLedBasis::LoadFromFile(stream))
        return false;
    const std::optional<QByteArray> bytes = readExactly(stream, di::kLedRecordSize);
    if (!bytes) {
        // A record that is too short puts the stream back to where this item began, before the
        // base data.
        stream.seek(start);
        reportDamaged(QStringLiteral("digital value display"));
        return false;
    }
    di::LedRecord record;
    std::copy(bytes->begin(), bytes->end(), record.begin());
    SetVk(record[0]);
    SetNk(record[1]);
    setExtraInfos(record);
    SetNTS(false);
    return true;
}

// ---- on a picture screen --------------------------------------------------------------------------

tVisLed::tVisLed(QWidget* parent) : TLED(parent) {
    // The buttons are hidden rather than deleted because BrannorTagCom still uses their pointers.
    minimumButton()->hide();
    valueButton()->hide();
    maximumButton()->hide();
}

void tVisLed::MyPaint(QPainter* painter) {
    TLED::MyPaint(painter);
    if (painter)
        showCloseButton();
}

}  // namespace diagrams::ui
