/*
 * Builds the splash and about dialog in code and paints its artwork. The constructor lays a
 * picture under three labels and a hidden button. A change of the product text re-measures the
 * product line and then moves the build label along, and a change of language refills the
 * catalogue line. Because the build label's place is computed from the product line's geometry,
 * fonts and build text are set before the first placement. Shown plainly the window is a splash;
 * through ShowModal it gains its button and blocks the caller until it is closed.
 */
#include "foundation/app/ui/splash_form.h"

#include "foundation/app/build_info.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/text/ui/widget_texts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <cmath>

VRG_REGISTER_FORM("mainwindow", foundation::app::ui::TfrmBrannorSplash)

namespace foundation::app::ui {

namespace {

const QColor kProductColour(65, 92, 156);
constexpr int kBuildLabelGap = 5;

// Sizes are in pixels, not points, so the text keeps its proportion to the fixed 532 x 296 window
// whatever the screen's resolution setting.
QFont timesFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The product line with a sunken look: a light edge below and right of the letters, a dark one above
// and left of them.
class SunkenLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Replaces the label's own painting, so only plain text appears, without a pixmap or rich
    // text. The two shifted passes come first: the last pass covers them, and just a one-pixel
    // edge of each stays visible.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(font());
        const QRect area = contentsRect();
        const int flags = static_cast<int>(alignment());
        painter.setPen(QColor(255, 255, 255, 200));
        painter.drawText(area.translated(1, 1), flags, text());
        painter.setPen(QColor(0, 0, 0, 120));
        painter.drawText(area.translated(-1, -1), flags, text());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(area, flags, text());
    }
};

// Returns the widget it was given, with its own type, so that creating, naming and storing fit in
// one expression.
template <typename T>
T* namedKeepingTexts(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    // The labels are set from the program's texts, not from entries of the form.
    widget->setProperty(text::ui::kTagProperty, text::ui::kKeepDesignedTexts);
    return widget;
}

}  // namespace

QPixmap splashArtwork(const QSize& size) {
    // A new pixmap has undefined contents; the gradient below fills all of it before anything else
    // is drawn.
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0.0, QColor(236, 242, 250));
    sky.setColorAt(0.7, QColor(198, 214, 236));
    sky.setColorAt(1.0, QColor(168, 190, 224));
    p.fillRect(QRectF(0, 0, w, h), sky);
    // A chart paper grid and three recorded curves: what the program is for.
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    // The grid is given in fractions of the size. At 532 x 296 the vertical lines are about 22
    // pixels apart and run from y = 88.8 to 242.7.
    for (qreal x = 0; x < w; x += w / 24)
        p.drawLine(QPointF(x, h * 0.3), QPointF(x, h * 0.82));
    // At height 296 the step is 18.5 pixels, which gives nine lines, the last at y = 236.8.
    for (qreal y = h * 0.3; y <= h * 0.82; y += h / 16)
        p.drawLine(QPointF(0, y), QPointF(w, y));
    const QColor curves[] = {QColor(65, 92, 156, 200), QColor(196, 72, 52, 170), QColor(52, 140, 92, 170)};
    for (int c = 0; c < 3; ++c) {
        QPainterPath path;
        for (int i = 0; i <= 200; ++i) {
            const qreal x = w * i / 200.0;
            // Curve 0 makes one full sine turn over the width, curve 1 makes 1.4 and curve 2 makes
            // 1.8. The index also shifts the phase and lowers the centre line, which keeps the
            // curves apart.
            const qreal t = i / 200.0 * 6.283 * (1.0 + 0.4 * c);
            // The sine is subtracted because y grows downwards. At height 296 curve 0 swings
            // around y = 165.8, and its amplitude shrinks from 35.5 pixels at the left edge to
            // 14.2 at the right, as the cosine factor falls from 1.0 to 0.4.
            const qreal y =
                h * (0.56 + 0.05 * c) - h * 0.12 * std::sin(t + c) * (0.6 + 0.4 * std::cos(t / 3));
            // Without the move the path would start with a line from the corner (0, 0).
            if (i == 0)
                path.moveTo(x, y);
            else
                path.lineTo(x, y);
        }
        p.setPen(QPen(curves[c], 2.2));
        p.drawPath(path);
    }
    // A pale band behind the catalogue line: at height 296 it starts at y = 248.6, and Label4
    // stands at 256.
    p.fillRect(QRectF(0, h * 0.84, w, h * 0.16), QColor(255, 255, 255, 140));
    return pixmap;
}

TfrmBrannorSplash::TfrmBrannorSplash(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog) {
    setObjectName(QStringLiteral("frmBrannorSplash"));
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    // Created first, so it lies beneath the labels and the button: later children are stacked
    // above earlier ones.
    Image1 = namedKeepingTexts(new QLabel(this), "Image1");
    Image1->setGeometry(0, 0, kWidth, kHeight);
    Image1->setScaledContents(true);
    Image1->setPixmap(splashArtwork(size()));

    QPalette product = palette();
    product.setColor(QPalette::WindowText, kProductColour);
    LMDLabel1 = namedKeepingTexts(new SunkenLabel(this), "LMDLabel1");
    LMDLabel1->setFont(timesFont(40, true));
    LMDLabel1->setPalette(product);
    Label5 = namedKeepingTexts(new QLabel(this), "Label5");
    Label5->setFont(timesFont(12, false));
    Label5->setPalette(product);
    Label5->setText(app::buildLabel(GetBuildInfo()));
    // Sized once here, as its text stays the same; later calls only move it.
    Label5->adjustSize();
    Label4 = namedKeepingTexts(new QLabel(this), "Label4");
    Label4->setFont(timesFont(15, false));
    Label4->move(16, 256);

    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    // The right edge is at 451 + 65 = 516, which leaves the same 16 pixels of margin as the labels
    // have on the left.
    OkButton->setGeometry(451, 23, 65, 22);
    OkButton->setStyleSheet(QStringLiteral("background-color: white; border: 1px solid rgb(65, 92, 156);"));
    // A child hidden explicitly stays hidden when its parent is shown, so the splash appears
    // without the button.
    OkButton->hide();
    connect(OkButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* wizard = new text::ui::TLanguageWizard(this, QStringLiteral("TfrmBrannorSplash"));
    connect(wizard, &text::ui::TLanguageWizard::OnAfterChange, this, [this] { setTextLabel(); });
    wizard->Loaded();

    // Fills the line directly, so it has text even if loading the wizard reported no change.
    setTextLabel();
    setProductText(QStringLiteral("Corvada 1.5"));
}

// The label must take its new size before the build label is placed, which reads that width.
void TfrmBrannorSplash::setProductText(const QString& text) {
    LMDLabel1->setText(text);
    LMDLabel1->adjustSize();
    LMDLabel1->move(16, 8);
    placeBuildLabel();
}

void TfrmBrannorSplash::placeBuildLabel() {
    const QRect product = LMDLabel1->geometry();
    // On the product line's baseline, just right of it.
    const int baseline = product.top() + QFontMetrics(LMDLabel1->font()).ascent();
    // Aligns the baselines of two font sizes. With ascents of, say, 36 and 11 pixels and the
    // product line at y = 8, the baseline is at 44 and the build label's top at 33. This holds
    // because adjustSize leaves no spare height above the text.
    const int top = baseline - QFontMetrics(Label5->font()).ascent();
    Label5->move(product.x() + product.width() + kBuildLabelGap, top);
}

void TfrmBrannorSplash::setTextLabel() {
    Label4->setText(text::widgetText(text::GetText(0, QStringLiteral("Label2TLabelTfrmInfoDlg")) +
                                     QLatin1Char(' ') +
                                     text::GetText(0, QStringLiteral("Label3TLabelTfrmInfoDlg"))));
    Label4->adjustSize();
}

// Returns only after the window is closed. The button and the keys both go through reject, so the
// result carries no choice.
int TfrmBrannorSplash::ShowModal() {
    OkButton->show();
    return exec();
}

// Handles the main Return key and the keypad's Enter itself, so closing does not depend on a
// default button. The keys work while the button is hidden too.
void TfrmBrannorSplash::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace foundation::app::ui
