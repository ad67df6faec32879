/*
 * Shows the engine's document in a QPrintPreviewWidget with a tool bar for paging, zoom, printing
 * and closing. showPreview sets up the sheet and zoom and has the view rebuild itself; the view
 * then emits paintRequested, and paintPages draws every page of the engine onto the printer the
 * view records from. Page commands move the view and call pageChanged, which brings the page box
 * and the total into line. Printing goes through the engine, not through the preview's own
 * printer. Closing passes through closeEvent, which hands over to closeNotify when one is set.
 */
#include "reports/print/ui/preview_form.h"

#include "foundation/app/lock_rule.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/settings/ini_document.h"
#include "foundation/settings/ui/form_position.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/text/ui/widget_texts.h"
#include "reports/print/ui/page_renderer.h"
#include "reports/print/ui/print_engine.h"
#include "reports/print/ui/printer_setup.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

VRG_REGISTER_FORM("print", reports::print::TfrmPreviewForm)

namespace reports::print {
namespace {

const QString kPositionSection = QStringLiteral("PREVIEW");
constexpr double kZoomStep = 1.25;

}  // namespace

// The view works on printer_ and gets it in its constructor, so the printer has to be created
// first.
TfrmPreviewForm::TfrmPreviewForm(QWidget* parent)
    : QWidget(parent, Qt::Window),
      printer_(new QPrinter(QPrinter::HighResolution)),
      view_(new QPrintPreviewWidget(printer_, this)),
      toolBar_(new QToolBar(this)),
      pageEdit_(new QSpinBox(this)),
      pageTotal_(new QLabel(this)) {
    setObjectName(QStringLiteral("PreviewForm"));
    setFont(QFont(QStringLiteral("Arial")));
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    view_->setObjectName(QStringLiteral("PageView"));
    pageEdit_->setObjectName(QStringLiteral("PageEdit"));
    pageEdit_->setRange(1, 1);
    pageTotal_->setObjectName(QStringLiteral("PageTotal"));
    pageTotal_->setProperty(foundation::text::ui::kTagProperty, foundation::text::ui::kKeepDesignedTexts);

    // Creates a command and appends it to the tool bar at once, so the order of the calls below is
    // the order of the buttons. The wrapper around run drops the checked flag that triggered()
    // passes along.
    const auto action = [this](const char* name, const QString& text, std::function<void()> run) {
        auto* a = new QAction(text, this);
        // The preview only shows and prints what it shows: the command that opened it decided.
        foundation::app::markUsableWhileLocked(*a);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
        toolBar_->addAction(a);
        return a;
    };
    // Page moves as arrows (their names show as tool tips), so that printing and closing stay in view.
    const auto arrow = [this](QAction* a, QStyle::StandardPixmap icon) {
        a->setIcon(style()->standardIcon(icon));
        // The tool bar has a button for an action only once the action was added, which action()
        // has done before its result arrives here.
        if (auto* b = qobject_cast<QToolButton*>(toolBar_->widgetForAction(a))) {
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
    };
    arrow(action("actFirst", QStringLiteral("Erste Seite"), [this] { firstPage(); }),
          QStyle::SP_MediaSkipBackward);
    arrow(action("actPrevious", QStringLiteral("Vorherige Seite"), [this] { previousPage(); }),
          QStyle::SP_MediaSeekBackward);
    // Added between the previous and next arrows, so that the page box and total stand in the
    // middle of them.
    toolBar_->addWidget(pageEdit_);
    toolBar_->addWidget(pageTotal_);
    arrow(action("actNext", QStringLiteral("Nächste Seite"), [this] { nextPage(); }),
          QStyle::SP_MediaSeekForward);
    arrow(action("actLast", QStringLiteral("Letzte Seite"), [this] { lastPage(); }),
          QStyle::SP_MediaSkipForward);
    toolBar_->addSeparator();
    action("actZoomIn", QStringLiteral("Vergrößern"), [this] { zoomIn(); });
    action("actZoomOut", QStringLiteral("Verkleinern"), [this] { zoomOut(); });
    action("actFitWidth", QStringLiteral("Seitenbreite"), [this] { view_->fitToWidth(); });
    action("actFitPage", QStringLiteral("Ganze Seite"), [this] { view_->fitInView(); });
    toolBar_->addSeparator();
    action("actPrint", QStringLiteral("Drucken"), [this] { printDocument(); });
    action("actClose", QStringLiteral("Schließen"), [this] { closePreview(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(view_, 1);

    connect(view_, &QPrintPreviewWidget::paintRequested, this, &TfrmPreviewForm::paintPages);
    // The view reports a page change only when it scrolls there itself; the page commands update the
    // counter themselves.
    connect(view_, &QPrintPreviewWidget::previewChanged, this, &TfrmPreviewForm::pageChanged);
    // Only a page typed or stepped to by the user should move the view; the comparison leaves out
    // a value the view already shows.
    connect(pageEdit_, &QSpinBox::valueChanged, this, [this](int page) {
        if (page != view_->currentPage()) {
            view_->setCurrentPage(page);
        }
    });

    setWindowTitle(foundation::text::GetText(1083, QStringLiteral("StResMULTIDIAPAS2774")));
    foundation::settings::ReadFormPosition(this, kPositionSection, false, true);
    // Comes last, when the tool bar's actions and widgets exist and carry their object names.
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmPreviewForm"));
    wizard->Loaded();
}

// A destructor must not let an exception out, as that would end the program, so a failed write is
// caught here. The position is stored first, while the window is still whole.
TfrmPreviewForm::~TfrmPreviewForm() {
    try {
        foundation::settings::WriteFormPosition(this, kPositionSection);
    } catch (const foundation::settings::IniWriteError&) {
        // a read-only settings file keeps the old position
    }
    // Deleting the view also takes it out of the window's children, so it is not deleted a second
    // time. QPrinter is no QObject and has no parent to delete it.
    delete view_;  // before the printer it paints on
    delete printer_;
}

// A visible window is redrawn at once, because the view keeps recorded pages of the former engine;
// a hidden one waits for showPreview. With nullptr the redraw runs paintPages, which then paints
// nothing.
void TfrmPreviewForm::setVPE(PrintEngine* engine) {
    engine_ = engine;
    if (isVisible()) {
        view_->updatePreview();
    }
}

void TfrmPreviewForm::setsCaption(const QString& text) {
    setWindowTitle(text);
}

// May be called again for a window that is already open: it comes to the front with its pages
// rebuilt. Zoom and page are then taken from the engine again, replacing what the user had chosen.
void TfrmPreviewForm::showPreview() {
    if (engine_) {
        // The sheet has to be set before updatePreview, which paints the pages onto this printer.
        // Custom zoom ends a fit to width or page, which would otherwise override the engine's
        // scale.
        setSheet(*printer_, engine_->model());
        view_->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view_->setZoomFactor(engine_->Scale());
    }
    if (!isVisible()) {
        show();
    }
    raise();
    activateWindow();
    view_->updatePreview();
    if (engine_) {
        // Follows updatePreview because the view can only go to a page it has already recorded.
        view_->setCurrentPage(engine_->CurrentPage());
    }
    pageChanged();
}

int TfrmPreviewForm::currentPage() const {
    return view_->currentPage();
}

int TfrmPreviewForm::pageCount() const {
    return view_->pageCount();
}

// Answers the view's paintRequested. The painter is scaled once for all pages, and newPage is
// called only between pages, since the painter has opened the first one. Engine pages count from 1
// here.
void TfrmPreviewForm::paintPages(QPrinter* printer) {
    if (!engine_) {
        return;
    }
    QPainter painter(printer);
    scaleToUnits(painter, *printer);
    for (int page = 1; page <= engine_->PageCount(); ++page) {
        if (page > 1) {
            printer->newPage();
        }
        engine_->RenderPage(painter, page);
    }
}

// Brings the page box in line with the view. The range never falls below 1 to 1, while the label
// shows the real count: page 2 of 3 gives the value 2 and " / 3 ", an empty preview the value 1
// and " / 0 ".
void TfrmPreviewForm::pageChanged() {
    const int count = std::max(1, view_->pageCount());
    // Without this, shrinking the range could change the value and send the view to another page:
    // with 5 in the box and 3 pages left, setRange alone would report 3.
    const QSignalBlocker quiet(pageEdit_);
    pageEdit_->setRange(1, count);
    pageEdit_->setValue(std::clamp(view_->currentPage(), 1, count));
    pageTotal_->setText(QStringLiteral(" / %1 ").arg(view_->pageCount()));
}

void TfrmPreviewForm::firstPage() {
    view_->setCurrentPage(1);
    pageChanged();
}

// Stops at page 1, as nextPage stops at the last page, so the commands need not be disabled at the
// ends.
void TfrmPreviewForm::previousPage() {
    view_->setCurrentPage(std::max(1, view_->currentPage() - 1));
    pageChanged();
}

void TfrmPreviewForm::nextPage() {
    view_->setCurrentPage(std::min(view_->pageCount(), view_->currentPage() + 1));
    pageChanged();
}

void TfrmPreviewForm::lastPage() {
    view_->setCurrentPage(view_->pageCount());
    pageChanged();
}

// Zooms from the present factor: two steps give 1.25 x 1.25 = 1.5625 times the size, and as many
// steps out lead back.
void TfrmPreviewForm::zoomIn() {
    view_->zoomIn(kZoomStep);
}

void TfrmPreviewForm::zoomOut() {
    view_->zoomOut(kZoomStep);
}

// The engine prints its own pages, so zoom and current page of the preview have no influence. A
// failure shows the engine's message; after success the user is told something only if the engine
// names a printed file.
void TfrmPreviewForm::printDocument() {
    if (!engine_) {
        return;
    }
    QString error;
    if (!engine_->PrintDoc(&error)) {
        foundation::dialogs::ShowMessageBox(error, foundation::dialogs::mt::Error,
                                            foundation::dialogs::mb::OK, false, 0);
    } else if (!engine_->printedFile().isEmpty()) {
        tellPrintedFile(engine_->printedFile());
    }
}

// Takes the same way as the window frame's close button, through closeEvent, so closeNotify is
// called in both cases.
void TfrmPreviewForm::closePreview() {
    close();
}

void TfrmPreviewForm::closeEvent(QCloseEvent* event) {
    if (!closeNotify) {
        event->accept();
        return;
    }
    // The print job hears of the close and ends its document; the window goes at once, so that it can
    // never stay behind when no job waits for it.
    event->ignore();
    closeNotify();
    hide();
}

}  // namespace reports::print
