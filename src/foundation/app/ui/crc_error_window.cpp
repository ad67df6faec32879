/*
 * Builds a modal dialog of fixed size in its constructor: a warning icon, an explanation, a
 * read-only list and an Ok button. The order there matters: first the named widgets, then the
 * language wizard that is loaded over them, then the explanation. The caller fills the list
 * through SetStrings, before or while the window is shown.
 */
#include "foundation/app/ui/crc_error_window.h"

#include "foundation/controls/named_widget.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/text/ui/widget_texts.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

VRG_REGISTER_FORM("appsvc", foundation::app::ui::TfrmCRCError)

namespace foundation::app::ui {

namespace {

constexpr int kWidth = 433;
constexpr int kHeight = 265;
constexpr int kMargin = 10;

using foundation::controls::named;

}  // namespace

TfrmCRCError::TfrmCRCError(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCRCError"));
    setWindowTitle(QStringLiteral("Konfigurationsfehler"));
    setModal(true);
    setFixedSize(kWidth, kHeight);

    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this);
    const int wanted = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    const QPixmap pixmap = warning.pixmap(wanted, wanted);
    // The image takes the icon's own size, which may be smaller than asked for.
    const QSize iconSize = pixmap.deviceIndependentSize().toSize();
    // Each widget has the dialog as its parent, which deletes it, so the raw pointers need no
    // clean-up.
    Image1 = named(new QLabel(this), "Image1");
    Image1->setPixmap(pixmap);
    Image1->setGeometry(QRect(QPoint(kMargin, kMargin), iconSize));

    // The explanation comes from the program texts, not from the form's own entries.
    Label1 = named(new QLabel(this), "Label1");
    Label1->setProperty(text::ui::kTagProperty, text::ui::kKeepDesignedTexts);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text starts beside the icon, which counts as at least 32 wide. A 32-pixel icon gives 10
    // + 32 + 10 = 52 and leaves the label 433 - 52 - 10 = 371 pixels.
    const int textLeft = kMargin + std::max(iconSize.width(), 32) + kMargin;
    Label1->setGeometry(textLeft, kMargin, kWidth - textLeft - kMargin, 56);

    Label2 = named(new QLabel(QStringLiteral("Fehler"), this), "Label2");
    Label2->setGeometry(kMargin, 72, kWidth - 2 * kMargin, 16);

    Memo1 = named(new QPlainTextEdit(this), "Memo1");
    Memo1->setReadOnly(true);
    // Keeps one problem per row; a long line is scrolled sideways instead of being broken.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Ends at 90 + 130 = 220, ten pixels above the button, which itself ends at 255 and leaves the
    // same margin to the lower edge at 265.
    Memo1->setGeometry(kMargin, 90, kWidth - 2 * kMargin, 130);

    OkBtn = named(new QPushButton(QStringLiteral("Ok"), this), "OkBtn");
    OkBtn->setDefault(true);
    OkBtn->setGeometry((kWidth - 75) / 2, 230, 75, 25);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);

    // Loaded only now that the named widgets exist, and ahead of explain, so that the explanation
    // set below is the last text Label1 receives.
    auto* wizard = new text::ui::TLanguageWizard(this, QStringLiteral("TfrmCRCError"));
    wizard->Loaded();

    // One line: the catalogue text may carry line breaks meant for a message box.
    const auto explain = [this] {
        Label1->setText(text::GetText(1414, QStringLiteral("StResIxonCantStart"))
                            .replace(QLatin1Char('\r'), QLatin1Char(' ')));
    };
    // Run once for the present language and again after each change, as a text already set on a
    // label does not change by itself.
    explain();
    connect(wizard, &text::ui::TLanguageWizard::OnAfterChange, this, explain);
    QApplication::beep();
}

void TfrmCRCError::SetStrings(const QStringList& lines) {
    // Replaces the whole list, so a second call does not add to the first; an empty list leaves it
    // blank, as the overload without arguments does.
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfrmCRCError::SetStrings() {
    Memo1->clear();
}

}  // namespace foundation::app::ui
