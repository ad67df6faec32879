/*
 * Adds a header bar to the diagram that TDiaBasis paints, and keeps its text, colours, font and
 * visibility in top_ and showHeader_. A setter hands its value to the overview first, then changes
 * this window and ends in headerChanged, which marks the window as changed and asks for a repaint.
 * MyPaint draws the base, then the header, then places the buttons on it; a click on one goes
 * through TagCom as a message to the main window. Saving appends a header record to the base's
 * data, and loading reads both before it applies either.
 */
#include "diagrams/ui/dia_with_top.h"

#include "diagrams/layout_units.h"
#include "diagrams/ui/bitmap_cache.h"
#include "diagrams/ui/colours.h"
#include "diagrams/ui/diagram_settings.h"
#include "foundation/app/global_notify.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "platform/message_target.h"

#include <QIODevice>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace diagrams::ui {

namespace {

foundation::controls::TMultiDiaSpeedButton* makeButton(QWidget* parent, const char* glyph, int tag) {
    auto* button = new foundation::controls::TMultiDiaSpeedButton(parent);
    button->setIcon(QIcon(QPixmap::fromImage(diagramGlyph(QString::fromLatin1(glyph)))));
    button->setAutoRaise(true);
    button->setProperty("tag", tag);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

TDiaWithTop::TDiaWithTop(QWidget* parent, bool reportsStatus, std::optional<std::int32_t> handle)
    : TDiaBasis(parent, reportsStatus, handle) {
    close_ = makeButton(this, "diaclose", 1);
    zoom_ = makeButton(this, "diazoom", 2);
    // zoom_ and large_ share tag 2 and, in PositionSpeedButton, the same place:
    // OverViewDiaAnschalten and OverViewDiaAbschalten swap which of them is visible.
    large_ = makeButton(this, "diarezoom", 2);
    minimize_ = makeButton(this, "diaminimize", 3);
    connect(close_, &QToolButton::clicked, this, [this] { TagCom(1); });
    connect(zoom_, &QToolButton::clicked, this, [this] { TagCom(2); });
    connect(large_, &QToolButton::clicked, this, [this] { TagCom(2); });
    connect(minimize_, &QToolButton::clicked, this, [this] { TagCom(3); });
    large_->hide();
    SetNTS(false);
    // The defaults go straight into top_ and not through the setters, so a new window does not
    // count as changed.
    const HeaderStandard header = readDiagramHeaderStandard();
    top_.textColor = header.textColour;
    top_.startColor = header.background;
    top_.endColor = header.backEnd;
    top_.alignment = header.alignment;
    top_.SetHeaderFont(font());
}

TDiaWithTop::~TDiaWithTop() = default;

// Null when there is no overview or when it has no header of this kind; the setters then change
// this window alone.
TDiaWithTop* TDiaWithTop::headerOverview() const {
    return qobject_cast<TDiaWithTop*>(overview_.data());
}

// With tellManager, command 5 goes out through OnDiaCommand once the window has been marked and
// invalidated. The setters for the end colour, the font and the visibility leave it out.
void TDiaWithTop::headerChanged(bool tellManager) {
    repaintNeeded_ = true;
    SetNTS(true);
    Invalidate();
    if (tellManager && OnDiaCommand)
        OnDiaCommand(*this, 5, 0, -1, false);
}

void TDiaWithTop::SetHbText(const QString& text) {
    if (TDiaWithTop* overview = headerOverview())
        overview->SetHbText(text);
    top_.text = text.left(255);
    reportStatus(3, top_.text, false);
    headerChanged(true);
}

void TDiaWithTop::SetHeaderBevel(std::uint8_t bevel) {
    if (TDiaWithTop* overview = headerOverview())
        overview->SetHeaderBevel(bevel);
    top_.bevel = bevel;
    headerChanged(true);
}

void TDiaWithTop::SetHeaderBackGround(std::uint32_t colour) {
    if (TDiaWithTop* overview = headerOverview())
        overview->SetHeaderBackGround(colour);
    top_.startColor = colour;
    headerChanged(true);
}

void TDiaWithTop::SetHeaderBackEnd(std::uint32_t colour) {
    if (TDiaWithTop* overview = headerOverview())
        overview->SetHeaderBackEnd(colour);
    // The value passed in has no effect: the end colour takes the current background.
    // SetHeaderBackGround moves only the start colour, so this call has to follow it. After a
    // background of 0x808000, an end colour of 0x0000FF passed here still gives 0x808000.
    top_.endColor = top_.startColor;
    headerChanged(false);
}

void TDiaWithTop::SetHeaderColor(std::uint32_t colour) {
    if (TDiaWithTop* overview = headerOverview())
        overview->SetHeaderColor(colour);
    top_.textColor = colour;
    headerChanged(true);
}

void TDiaWithTop::SetHeaderAlignment(std::uint8_t alignment) {
    if (TDiaWithTop* overview = headerOverview())
        overview->SetHeaderAlignment(alignment);
    top_.alignment = alignment;
    headerChanged(true);
}

void TDiaWithTop::SetHeaderFont(const QFont& font) {
    if (TDiaWithTop* overview = headerOverview())
        overview->SetHeaderFont(font);
    top_.SetHeaderFont(font);
    headerChanged(false);
}

void TDiaWithTop::SetShowHeader(bool value) {
    if (TDiaWithTop* overview = headerOverview())
        overview->SetShowHeader(value);
    if (value == showHeader_)
        return;
    showHeader_ = value;
    headerChanged(false);
}

QString TDiaWithTop::GetHeaderHint() const {
    return foundation::text::GetText(1074, QStringLiteral("StResDiagTopBar"));
}

int TDiaWithTop::getHeaderHeight() const {
    if (printing_)
        return top_.headerHeight(nullptr, true);
    static const QImage probe(1, 1, QImage::Format_RGB32);  // a screen picture's resolution
    return top_.headerHeightOn(probe);
}

QString TDiaWithTop::hintAt(QPoint pos) const {
    if (showHeader_ && top_.PtInRect(pos.x(), pos.y()))
        return GetHeaderHint();
    return {};
}

void TDiaWithTop::OverViewDiaAbschalten() {
    if (!HasButtons())
        return;
    large_->hide();
    zoom_->show();
}

void TDiaWithTop::OverViewDiaAnschalten(int) {
    if (!HasButtons())
        return;
    large_->show();
    zoom_->hide();
}

QRect TDiaWithTop::RectAnpassen(const QRect& rect, bool withHeader) const {
    QRect r = TDiaBasis::RectAnpassen(rect, withHeader);
    // Moving the top keeps the bottom edge, so the area shrinks: 100 rows starting at 0 become 80
    // rows starting at 20 under a header 20 pixels high.
    if (withHeader && showHeader_)
        r.setTop(r.top() + getHeaderHeight());
    return r;
}

void TDiaWithTop::MyPaint(QPainter* painter) {
    TDiaBasis::MyPaint(painter);
    plainArea_ = filledArea();
    // While the window is dragged to a new size without being drawn, the header and its buttons
    // are left out; the hub's DoCall at the end runs all the same.
    const bool rubberBandResize = direction::isResize(direction()) && !DrawOnSizeing();
    if (!rubberBandResize) {
        QRect inner = TDiaBasis::RectAnpassen(GetClientRect(), false);
        if (showHeader_) {
            top_.textReserveRight = printing_ ? 0 : headerTextReserve();
            top_.DrawDirect(painter, inner, palette());
            // bottom() is the last row inside a QRect, so + 1 gives the first row below the bar.
            // The max keeps an area that already starts lower.
            plainArea_.setTop(std::max(plainArea_.top(), top_.barRect().bottom() + 1));
        }
        if (!printing_)
            PositionSpeedButton();
    }
    if (auto* hub = foundation::app::GlobalNotify())
        hub->DoCall();
}

void TDiaWithTop::setHeaderButtonsAllowed(bool allowed) {
    headerButtonsAllowed_ = allowed;
    for (auto* button : {close_, zoom_, large_, minimize_})
        button->setEnabled(allowed);
}

void TDiaWithTop::PositionSpeedButton() {
    const bool show = showHeader_ && HasButtons();
    // Qt's WA_ForceDisabled records an explicit disable, while isEnabled() is false under a
    // disabled parent too. The loop checks both and calls setEnabled only where one of them
    // disagrees with the wanted state.
    const bool enabled = show && headerButtonsAllowed_;
    // Enabling walks the button's children and sends events even when nothing changes: a live
    // display paints dozens of times a second.
    for (auto* button : {close_, zoom_, large_, minimize_})
        if (button->testAttribute(Qt::WA_ForceDisabled) == enabled || button->isEnabled() != enabled)
            button->setEnabled(enabled);
    if (!show) {
        close_->hide();
        zoom_->hide();
        large_->hide();
        minimize_->hide();
        return;
    }
    const int h = getHeaderHeight();
    const QRect band = top_.rect();
    // For h = 20 and a band from 0 to 199 across and 0 to 19 down, x0 is 182 and y0 is 3: close_
    // starts at 182, zoom_ and large_ at 162, minimize_ at 142, each 20 by 18 pixels.
    const int x0 = band.right() + 1 + 2 - h;
    const int y0 = band.bottom() + 1 + 3 - h;
    close_->setGeometry(x0, y0, h, h - 2);
    zoom_->setGeometry(x0 - h, y0, h, h - 2);
    large_->setGeometry(x0 - h, y0, h, h - 2);
    minimize_->setGeometry(x0 - 2 * h, y0, h, h - 2);
    close_->show();
    minimize_->show();
}

// Tag 2 posts one message for enlarging and restoring alike, so the receiver has to tell which is
// meant. An unknown tag posts nothing.
void TDiaWithTop::TagCom(int tag) {
    int message = 0;
    switch (tag) {
        case 1:
            message = foundation::main_messages::kCloseDiagram;
            break;
        case 2:
            message = foundation::main_messages::kZoomDiagram;
            break;
        case 3:
            message = foundation::main_messages::kHideDiagram;
            break;
        default:
            return;
    }
    platform::postMessage(platform::mainMessageTarget(), message, 0, buttonsHandle());
}

void TDiaWithTop::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        TDiaBasis::mouseDoubleClickEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (showHeader_ && top_.PtInRect(pos.x(), pos.y()) && HeaderDblClick)
        HeaderDblClick(*this);
    panelRelease(Qt::LeftButton, pos);
}

// Works through the target's setters, so the target's overview follows. The background goes before
// the end colour, which is taken from it. A target without a header gets only the base part.
void TDiaWithTop::CopyToDia(TDiaBasis& target) const {
    TDiaBasis::CopyToDia(target);
    auto* withTop = dynamic_cast<TDiaWithTop*>(&target);
    if (!withTop)
        return;
    withTop->SetHeaderBevel(top_.bevel);
    withTop->SetHeaderBackGround(top_.startColor);
    withTop->SetHeaderBackEnd(top_.startColor);
    withTop->SetHeaderColor(top_.textColor);
    withTop->SetHbText(top_.text);
    withTop->SetHeaderAlignment(top_.alignment);
    withTop->SetShowHeader(showHeader_);
}

// ---- stored form ------------------------------------------------------------------------------

void TDiaWithTop::SaveToFile(QIODevice& stream) {
    TDiaBasis::SaveToFile(stream);
    HeaderRecord h;
    h.bevel = top_.bevel;
    h.background = top_.startColor;
    h.textColor = top_.textColor;
    h.text = top_.text;
    h.alignment = top_.alignment;
    h.showHeader = showHeader_;
    h.backEnd = top_.endColor;
    const QFont& f = top_.getHeaderFont();
    // The family is cut to 20 characters. A font sized in pixels has a pointSize() of -1;
    // applyHeader takes a size of 0 or less as 9.
    h.fontName = f.family().left(20);
    h.fontSize = static_cast<std::int16_t>(f.pointSize());
    h.bold = f.bold();
    h.italic = f.italic();
    h.underline = f.underline();
    h.strikeOut = f.strikeOut();
    stream.write(encodeHeaderRecord(h));
    SetNTS(false);
}

// The text goes through SetHbText, which passes it to the overview, reports it and marks the
// window as changed; LoadFromFile clears that mark afterwards. The other fields are set directly,
// and the end colour comes from the background, not from the record's backEnd.
void TDiaWithTop::applyHeader(const HeaderRecord& h) {
    top_.bevel = h.bevel;
    top_.startColor = h.background;
    top_.textColor = h.textColor;
    SetHbText(h.text);
    top_.alignment = h.alignment;
    showHeader_ = h.showHeader;
    top_.endColor = top_.startColor;
    // A record without a valid style leaves the header with the window's own font.
    QFont f = font();
    if (h.styleValid) {
        f.setFamily(h.fontName);
        f.setPointSize(h.fontSize > 0 ? h.fontSize : 9);
        f.setBold(h.bold);
        f.setItalic(h.italic);
        f.setUnderline(h.underline);
        f.setStrikeOut(h.strikeOut);
    }
    top_.SetHeaderFont(f);
    repaintNeeded_ = true;
    Invalidate();
}

// Both parts are read in full before anything is applied, so a stream that ends early leaves the
// window as it was, and the stream goes back to where it started.
bool TDiaWithTop::LoadFromFile(QIODevice& stream) {
    const qint64 start = stream.pos();
    const std::optional<StoredBase> stored = readStoredBase(stream);
    const std::optional<QByteArray> header = stored ? readExactly(stream, kHeaderRecordSize) : std::nullopt;
    if (!stored || !header) {
        stream.seek(start);
        reportDamaged(QStringLiteral("diagram window with header"));
        return false;
    }
    applyStoredBase(*stored);
    applyHeader(decodeHeaderRecord(*header));
    SetNTS(false);
    return true;
}

}  // namespace diagrams::ui
