/*
 * Shows formula errors in small modal windows without blocking the code that opens them. The error
 * sink passes its lines to a OneErrorAtATime, which opens windows through openWindow and learns
 * through the closed callback when one is finished. Each window is filled first and shown
 * afterwards, because ErrModal computes the size from the texts set so far. Only
 * waitForFormulaErrorWindows blocks, running event loops until no window stands.
 */
#include "measuring/ui/formula/win_calc_error.h"

#include "foundation/dialogs/form_helpers.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/text/ui/widget_texts.h"
#include "measuring/formula/error_display.h"
#include "measuring/formula/error_sink.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <memory>

VRG_REGISTER_FORM("measuring", measuring::formula::ui::TfrmWinCalcError)

namespace measuring::formula::ui {

namespace {

constexpr int kLeft = 40;
constexpr int kTop = 16;
constexpr int kLineStep = 20;
constexpr int kButtonGap = 14;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kBottom = 12;
constexpr int kExtraWidth = 80;
constexpr int kMinimumWidth = 160;

int lineTop(int n) {
    return kTop + (n - 1) * kLineStep;
}

}  // namespace

TfrmWinCalcError::TfrmWinCalcError(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmWinCalcError"));
    setWindowTitle(QStringLiteral("Fehler"));
    setModal(true);
    for (int n = 1; n <= kLines; ++n) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label%1").arg(n));
        label->setProperty(foundation::text::ui::kTagProperty, foundation::text::ui::kKeepDesignedTexts);
        QFont font = label->font();
        font.setPointSize(n == 1 ? 12 : 10);
        font.setBold(n == 1);
        label->setFont(font);
        label->move(kLeft, lineTop(n));
        // An explicit hide keeps the label out of sight when the window is shown; fitToLines
        // counts the labels still in this state.
        label->hide();
        lines_[static_cast<std::size_t>(n - 1)] = label;
    }
    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setObjectName(QStringLiteral("OKBtn"));
    ok_->setDefault(true);
    ok_->resize(kButtonWidth, kButtonHeight);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // Room for all five lines: 116 + 14 + 25 + 12 = 167 pixels high.
    setFixedSize(kMinimumWidth, lineTop(kLines + 1) + kButtonGap + kButtonHeight + kBottom);

    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmWinCalcError"));
    wizard->Loaded();
}

void TfrmWinCalcError::SetString(int n, const QString& text) {
    if (n < 1 || n > kLines) {
        return;
    }
    QLabel* label = line(n);
    label->setText(text);
    label->adjustSize();
    label->show();
    // Measured from the left margin, so the shift of a marker counts too: a label at x 100 that is
    // 8 wide gives 68. The value only grows; a shorter text set later does not reduce it.
    widest_ = std::max(widest_, label->x() - kLeft + label->width());
}

void TfrmWinCalcError::setMarkerString(int n, int column, const QString& text) {
    if (n < 2 || n > kLines) {
        return;
    }
    const QLabel* above = line(n - 1);
    // Uses the font and text of the line above, which must already be set. Column 5 skips the
    // width of its first four characters; column 1 or less gives no shift.
    const int shift =
        QFontMetrics(above->font()).horizontalAdvance(above->text().left(std::max(column - 1, 0)));
    // Moved before SetString, which reads the label's x for the widest text.
    line(n)->move(kLeft + shift, lineTop(n));
    SetString(n, text);
}

void TfrmWinCalcError::fitToLines() {
    int hidden = 0;
    for (const QLabel* label : lines_) {
        // isHidden tells the label's own state; isVisible would be false for every label while the
        // window is not yet shown.
        hidden += label->isHidden() ? 1 : 0;
    }
    const int width = std::max(kMinimumWidth, widest_ + kExtraWidth);
    // With two lines shown, three are hidden and the height is 167 - 60 = 107. Labels are not
    // moved up, so the lines in use must be the first ones.
    const int height = lineTop(kLines + 1) + kButtonGap + kButtonHeight + kBottom - hidden * kLineStep;
    setFixedSize(width, height);
    ok_->move((width - kButtonWidth) / 2, lineTop(kLines + 1) + kButtonGap - hidden * kLineStep);
}

void TfrmWinCalcError::ErrModal() {
    // The size has to be final before the window is centred. The modality is likewise set before
    // show(), as it has no effect on a visible window.
    fitToLines();
    foundation::dialogs::centreOnScreen(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    show();
}

// Entry i goes to line i + 1, and entries after the fifth are dropped. "   ^" has three blanks and
// becomes column 4, so the mark is set below the fourth character of the line above. The blanks
// themselves are not shown, because the shift replaces them.
void fillFromSinkLines(TfrmWinCalcError& window, const QStringList& lines) {
    static const QRegularExpression marker(QStringLiteral("^( *)\\^$"));
    for (int i = 0; i < lines.size() && i < TfrmWinCalcError::kLines; ++i) {
        const QRegularExpressionMatch m = marker.match(lines[i]);
        if (i > 0 && m.hasMatch()) {
            window.setMarkerString(i + 1, static_cast<int>(m.capturedLength(1)) + 1, QStringLiteral("^"));
        } else {
            window.SetString(i + 1, lines[i]);
        }
    }
}

namespace {

void openWindow(const QStringList& lines, const OneErrorAtATime::Closed& closed) {
    auto* window = new TfrmWinCalcError;
    fillFromSinkLines(*window, lines);
    // closed is copied into the connection, since the window outlives this call and the reference
    // may not.
    QObject::connect(window, &QDialog::finished, window, [closed] { closed(); });
    window->ErrModal();
}

}  // namespace

void installFormulaErrorWindow() {
    // Shared, because the display function can be copied and every copy must work on the same
    // queue of errors.
    auto oneAtATime = std::make_shared<OneErrorAtATime>(&openWindow);
    formulaErrorSink().setDisplay([oneAtATime](const QStringList& lines) { (*oneAtATime)(lines); });
}

void removeFormulaErrorWindow() {
    formulaErrorSink().setDisplay({});
}

void waitForFormulaErrorWindows() {
    for (;;) {
        // Delivers the errors still queued for this thread, so that their windows exist before the
        // search.
        QCoreApplication::sendPostedEvents();
        TfrmWinCalcError* standing = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<TfrmWinCalcError*>(widget); window && window->isVisible())
                standing = window;
        }
        if (!standing)
            return;
        // Closing it may open the next waiting error: look again.
        QEventLoop loop;
        QObject::connect(standing, &QDialog::finished, &loop, &QEventLoop::quit);
        // Also ends the wait if the window is deleted without having been finished.
        QObject::connect(standing, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

}  // namespace measuring::formula::ui
