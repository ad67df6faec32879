#pragma once
// The font and the pen of the print document: every change raises the owner's change event, which
// hands the new values to the print engines.

#include "reports/print/ui/page_model.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace reports::print {

// Font styles, combined as flags.
enum FontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

class DocumentFont {
public:
    std::function<void()> OnChange;

    QString name() const { return name_; }
    int size() const { return size_; }  // points
    std::uint8_t style() const { return style_; }
    bool bold() const { return (style_ & fsBold) != 0; }
    ColorRef color() const { return color_; }

    // Each setter raises the change event when the value changes.
    void setName(const QString& name);
    void setSize(int points);
    void setStyle(std::uint8_t style);
    void setColor(ColorRef color);

private:
    void changed();

    QString name_ = QStringLiteral("Arial");
    int size_ = 10;
    std::uint8_t style_ = 0;
    ColorRef color_ = kBlack;
};

// Pen modes of the screen's drawing; paper is always drawn in copy mode.
enum class PenMode { Copy, NotXor, Xor, Not, MergePen, MaskPen };

class DocumentPen {
public:
    std::function<void()> OnChange;

    int width() const { return width_; }
    PenStyle style() const { return style_; }
    ColorRef color() const { return color_; }
    PenMode mode() const { return mode_; }

    void setWidth(int width);
    void setStyle(PenStyle style);
    void setColor(ColorRef color);
    void setMode(PenMode mode);

private:
    void changed();

    int width_ = 1;
    PenStyle style_ = PenStyle::Solid;
    ColorRef color_ = kBlack;
    PenMode mode_ = PenMode::Copy;
};

}  // namespace reports::print
