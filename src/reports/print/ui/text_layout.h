#pragma once
// The one layout of a text on paper. Measuring and drawing both go through it, on a reference device
// of 254 dots per inch (one dot = 0.1 mm) with hinting off, so that a width measured while a page is
// laid out is the width drawn in the preview, in a PDF and on the printer, whatever the screen.
//
// Lines break at the text's own line breaks (CR, LF or CR LF) and, when a wrap width is given, between
// words (inside a word that is longer than the width). Lines follow each other at the font's line
// spacing.

#include "reports/print/ui/page_model.h"

#include <QFont>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QPaintDevice;
class QPainter;
class QPointF;
class QTextLayout;

namespace reports::print {

// 254 dots per inch.
QPaintDevice* referenceDevice();

// The Qt font of a document font: hinting off; Arial, Courier and Times resolve to their metric twins
// of the Liberation family.
QFont documentFont(const TextFont& font);

class TextBlock {
public:
    // wrapWidth: the width lines break at and align within; none lays every line out at its natural
    // width (for measuring).
    TextBlock(const QString& text, const TextFont& font, std::optional<double> wrapWidth, TextAlign align);
    ~TextBlock();
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;

    // Widest line and the height of all lines, in 0.1 mm.
    double naturalWidth() const { return naturalWidth_; }
    double height() const;
    // The same rounded up to whole units: the size of the text object.
    int widthUnits() const;
    int heightUnits() const;

    int lineCount() const { return static_cast<int>(lines_.size()); }
    // Distance from the top of the block to the bottom of line i.
    double lineBottom(int i) const { return lines_[static_cast<std::size_t>(i)].bottom; }
    // The text of lines [first, last), without the line break that ended the last of them.
    QString linesText(int first, int last) const;

    // Draws the block with its top-left corner at topLeft, in the painter's pen colour.
    void draw(QPainter& painter, const QPointF& topLeft) const;

private:
    struct Line {
        int start;  // character index in the laid-out text
        int length;
        double bottom;
    };
    QString text_;  // with the line breaks turned into Unicode line separators
    std::unique_ptr<QTextLayout> layout_;
    std::vector<Line> lines_;
    double naturalWidth_ = 0;
};

}  // namespace reports::print
