/*
 * Fills a combo box with colour swatches and names and keeps each 32-bit colour value as item
 * data, so that reading the choice does not depend on the shown text. The last entry carries a
 * marker instead of a value and opens the colour dialog. A colour outside the table gets one
 * reusable entry just before it. setColour works silently, while a finished choice by the user
 * ends in colourChosen; both leave shownIndex_ on the colour now shown.
 */
#include "diagrams/ui/dialogs/colour_combo.h"

#include "diagrams/ui/colours.h"
#include "foundation/util/colorref.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

namespace diagrams::ui {

namespace {

struct ComboColour {
    const char* name;
    std::uint32_t colour;
};

constexpr ComboColour kComboColours[] = {
    {"Schwarz", 0x000000},
    {"Kastanienbraun", 0x000080},
    {"Grün", 0x008000},
    {"Olivgrün", 0x008080},
    {"Marineblau", 0x800000},
    {"Violett", 0x800080},
    {"Entenblau", 0x808000},
    {"Grau", 0x808080},
    {"Silber", 0xC0C0C0},
    {"Rot", 0x0000FF},
    {"Lindgrün", 0x00FF00},
    {"Gelb", 0x00FFFF},
    {"Blau", 0xFF0000},
    {"Fuchsie", 0xFF00FF},
    {"Aquamarin", 0xFFFF00},
    {"Weiß", 0xFFFFFF},
    {"Schaltflächenfläche", clBtnFace},
    {"Schaltflächenschatten", clBtnShadow},
    {"Schaltflächenlicht", clBtnHighlight},
    {"Aktive Titelleiste", clActiveCaption},
    {"Titelleistentext", clCaptionText},
};

constexpr int kColourRole = Qt::UserRole;
constexpr int kChooseRole = Qt::UserRole + 1;

QPixmap swatch(const QColor& colour) {
    QPixmap picture(16, 12);
    picture.fill(colour);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 15, 11);
    return picture;
}

}  // namespace

TColourCombo::TColourCombo(QWidget* parent) : QComboBox(parent) {
    for (const ComboColour& named : kComboColours)
        addItem(swatch(toQColor(named.colour, palette())), QString::fromUtf8(named.name),
                QVariant::fromValue(named.colour));
    addItem(QStringLiteral("Benutzerdefiniert..."));
    setItemData(count() - 1, true, kChooseRole);
    connect(this, &QComboBox::activated, this, &TColourCombo::activatedAt);
}

std::uint32_t TColourCombo::colour() const {
    return currentData(kColourRole).value<std::uint32_t>();
}

// Looks for a stored value first. Colours that are not found share one entry: after the 21 table
// colours it goes in at index 21 and pushes the chooser to 22, and the next unknown colour
// overwrites it.
int TColourCombo::indexOfColour(std::uint32_t colour) {
    for (int i = 0; i < count(); ++i)
        if (!itemData(i, kChooseRole).toBool() && itemData(i, kColourRole).value<std::uint32_t>() == colour)
            return i;
    // Eight hex digits, so 0x123456 reads "$00123456".
    const QString name = QStringLiteral("$%1").arg(colour, 8, 16, QLatin1Char('0')).toUpper();
    if (customEntry_ < 0) {
        customEntry_ = count() - 1;
        insertItem(customEntry_, QString());
    }
    setItemIcon(customEntry_, swatch(toQColor(colour, palette())));
    setItemText(customEntry_, name);
    setItemData(customEntry_, QVariant::fromValue(colour), kColourRole);
    return customEntry_;
}

void TColourCombo::setColour(std::uint32_t colour) {
    const QSignalBlocker quiet(this);
    shownIndex_ = indexOfColour(colour);
    setCurrentIndex(shownIndex_);
}

// The combo already stands on the activated entry here, so shownIndex_ is what brings back the
// former colour when the colour dialog is cancelled; in that case nothing is reported.
void TColourCombo::activatedAt(int index) {
    if (itemData(index, kChooseRole).toBool()) {
        const QColor chosen = QColorDialog::getColor(
            toQColor(itemData(shownIndex_, kColourRole).value<std::uint32_t>(), palette()), this);
        if (!chosen.isValid()) {
            setCurrentIndex(shownIndex_);
            return;
        }
        setColour(foundation::util::toColorRef(chosen));
    }
    shownIndex_ = currentIndex();
    emit colourChosen(colour());
}

}  // namespace diagrams::ui
