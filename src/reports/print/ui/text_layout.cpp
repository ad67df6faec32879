/*
 * Breaks a text into lines once, when a TextBlock is built, and answers later questions from that
 * result. The constructor unifies the line breaks, gets its font from documentFont and records
 * start, length and bottom of each line; sizes and line texts come from those records, while draw
 * paints the kept layout without breaking it again. A block has no way to change its text or
 * width, so a change needs a new block.
 */
#include "reports/print/ui/text_layout.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace reports::print {
namespace {

// Widths beyond any sheet: a line without wrap width never breaks.
constexpr double kNoWrap = 1.0e6;
// Rounding of the layout's fixed-point values must not add a unit to an exact size.
constexpr double kUnitSlack = 1.0e-6;

void installFontTwins() {
    // The static initialiser runs the lambda on the first call only, so documentFont can call this
    // for each font without entering the substitutions again.
    static const bool done = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Courier"), QStringLiteral("Liberation Mono"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
        return true;
    }();
    (void)done;
}

Qt::Alignment qtAlignment(TextAlign align) {
    switch (align) {
        case TextAlign::Right:
            return Qt::AlignRight;
        case TextAlign::Center:
            return Qt::AlignHCenter;
        case TextAlign::Justified:
            return Qt::AlignJustify;
        case TextAlign::Left:
            break;
    }
    return Qt::AlignLeft;
}

// QTextLayout breaks at the Unicode line separator, not at a plain LF. CR LF has to be replaced
// first: "a\r\nb" would otherwise get two separators and an empty line between a and b.
QString withLineSeparators(QString text) {
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

}  // namespace

QPaintDevice* referenceDevice() {
    static QImage* device = [] {
        auto* image = new QImage(1, 1, QImage::Format_ARGB32);
        image->setDotsPerMeterX(10000);  // 254 dpi
        image->setDotsPerMeterY(10000);
        return image;
    }();
    return device;
}

QFont documentFont(const TextFont& font) {
    installFontTwins();
    QFont f(font.name);
    // Qt accepts only point sizes above zero, so a size of 0 or less becomes 1.
    f.setPointSize(std::max(1, font.size));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeOut);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

TextBlock::TextBlock(const QString& text, const TextFont& font, std::optional<double> wrapWidth,
                     TextAlign align)
    : text_(withLineSeparators(text)),
      layout_(std::make_unique<QTextLayout>(text_, documentFont(font), referenceDevice())) {
    QTextOption option(qtAlignment(align));
    option.setUseDesignMetrics(true);
    option.setWrapMode(wrapWidth ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout_->setTextOption(option);
    const double width = wrapWidth ? std::max(0.0, *wrapWidth) : kNoWrap;
    double y = 0;
    layout_->beginLayout();
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
        line.setLeadingIncluded(true);
        // Setting the width is what fills the line with text; its height, natural width and length
        // are meaningful only after this call.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        naturalWidth_ = std::max(naturalWidth_, line.naturalTextWidth());
        lines_.push_back({line.textStart(), line.textLength(), y});
    }
    layout_->endLayout();
}

TextBlock::~TextBlock() = default;

double TextBlock::height() const {
    return lines_.empty() ? 0.0 : lines_.back().bottom;
}

int TextBlock::widthUnits() const {
    // The slack keeps 120.0000004 at 120, while 120.2 still becomes 121.
    return static_cast<int>(std::ceil(naturalWidth_ - kUnitSlack));
}

int TextBlock::heightUnits() const {
    return static_cast<int>(std::ceil(height() - kUnitSlack));
}

// Cuts one stretch out of text_, from the start of line first to the end of line last - 1, so the
// separators between those lines stay in. An empty, reversed or out-of-range request gives an
// empty string: [1, 3) of a two-line block is refused because 3 exceeds the count.
QString TextBlock::linesText(int first, int last) const {
    if (first >= last || first < 0 || last > lineCount()) {
        return {};
    }
    const int start = lines_[static_cast<std::size_t>(first)].start;
    const Line& end = lines_[static_cast<std::size_t>(last - 1)];
    QString part = text_.mid(start, end.start + end.length - start);
    if (part.endsWith(QChar::LineSeparator)) {
        part.chop(1);
    }
    return part;
}

void TextBlock::draw(QPainter& painter, const QPointF& topLeft) const {
    layout_->draw(&painter, topLeft);
}

}  // namespace reports::print
