/*
 * Builds and searches the layout that the preparer later reads. The builder methods append to
 * deques and return a reference to the new element, which stays valid as further bands and objects
 * are appended, so a caller can go on configuring it.
 */
#include "reports/print/form/form_report.h"

#include <QRegularExpression>

namespace reports::print::form {

void FormObject::setText(const QString& text) {
    // CR LF comes first in the pattern, so "a\r\nb" splits into two lines, without an empty one
    // between.
    static const QRegularExpression kBreak(QStringLiteral("\r\n|\n|\r"));
    lines = text.split(kBreak);
}

FormObject& FormBand::memo(const QString& objectName, int x, int y, int w, int h, const QString& text) {
    FormObject& o = objects.emplace_back();
    o.kind = FormObject::Kind::Memo;
    o.name = objectName;
    o.rect = QRect(x, y, w, h);
    o.setText(text);
    return o;
}

FormObject& FormBand::picture(const QString& objectName, int x, int y, int w, int h, const QString& file) {
    FormObject& o = objects.emplace_back();
    o.kind = FormObject::Kind::Picture;
    o.name = objectName;
    o.rect = QRect(x, y, w, h);
    o.pictureFile = file;
    return o;
}

FormObject& FormBand::line(const QString& objectName, int x1, int y1, int x2, int y2, int width) {
    FormObject& o = objects.emplace_back();
    o.kind = FormObject::Kind::Line;
    o.name = objectName;
    // QRect includes both corner points: a line from x 0 to 900 has width 901, but bottomRight
    // returns the given end point.
    o.rect = QRect(QPoint(x1, y1), QPoint(x2, y2));
    o.penWidth = width;
    return o;
}

FormBand& FormReport::addBand(BandKind kind, const QString& bandName, int height) {
    FormBand& b = bands_.emplace_back();
    b.kind = kind;
    b.name = bandName;
    b.height = height;
    return b;
}

// Names are compared exactly, case included. With duplicates the first band in layout order is
// found; an unknown name gives null.
FormBand* FormReport::band(const QString& bandName) {
    for (FormBand& b : bands_) {
        if (b.name == bandName) {
            return &b;
        }
    }
    return nullptr;
}

const FormBand* FormReport::band(const QString& bandName) const {
    return const_cast<FormReport*>(this)->band(bandName);
}

void FormReport::forEachMemo(const std::function<void(FormObject&)>& visit) {
    for (FormBand& b : bands_) {
        for (FormObject& o : b.objects) {
            if (o.kind == FormObject::Kind::Memo) {
                visit(o);
            }
        }
    }
}

}  // namespace reports::print::form
