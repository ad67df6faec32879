#pragma once
// The preview window of the print document: it stays on top, shows the document's pages with page
// navigation and zoom, prints them on the program's printer and closes. While the print document has
// bound its close notification, closing the window (from its tool bar or from the window frame) calls
// that notification instead of closing; the print job then ends the document, which hides the window.
//
// Its position is kept in settings section "PREVIEW"; without one it opens maximised.

#include <QWidget>

#include <functional>

class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QSpinBox;
class QToolBar;

namespace reports::print {

class PrintEngine;

class TfrmPreviewForm : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPreviewForm(QWidget* parent = nullptr);
    // Stores the position.
    ~TfrmPreviewForm() override;

    // The engine whose pages the window shows (not owned); nullptr takes the current one out.
    void setVPE(PrintEngine* engine);
    PrintEngine* vpe() const { return engine_; }
    void setsCaption(const QString& text);
    // Shows the window with the engine's pages, at its scale and on its current page.
    void showPreview();

    // Bound by the print document to its CloseNotify.
    std::function<void()> closeNotify;

    QPrintPreviewWidget* pageView() const { return view_; }
    QToolBar* toolBar() const { return toolBar_; }
    // The page shown, 1-based, and how many there are.
    int currentPage() const;
    int pageCount() const;

    // Tool bar commands.
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void zoomIn();
    void zoomOut();
    void printDocument();
    void closePreview();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void paintPages(QPrinter* printer);
    void pageChanged();

    PrintEngine* engine_ = nullptr;
    QPrinter* printer_;
    QPrintPreviewWidget* view_;
    QToolBar* toolBar_;
    QSpinBox* pageEdit_;
    QLabel* pageTotal_;
};

}  // namespace reports::print
