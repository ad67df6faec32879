#pragma once
// The line list of the averaging and sum dialogs: one row for every line whose channel is active, in
// the line list's order, its five columns the line's texts; several rows may be selected. The rows
// hold the lines' handles, so a line that went away is simply not found. Main thread.

#include <QStringList>
#include <QTreeWidget>

#include <functional>
#include <vector>

namespace measuring::line {
class TDLine;
}
namespace measuring::list {
class tMultiLine;
}

namespace measuring::editors {

class SourceLineList : public QTreeWidget {
    Q_OBJECT
public:
    explicit SourceLineList(list::tMultiLine& lines, QWidget* parent = nullptr);

    // Fills the rows again; first is called with the line of the first row while it is added.
    void refill(const std::function<void(line::TDLine& first)>& first = {});
    line::TDLine* lineAt(int row) const;
    // The selected lines and their row texts, top to bottom.
    std::vector<line::TDLine*> selectedLines() const;
    QStringList selectedTexts() const;
    // Deselects all, then selects every row whose text is one of texts.
    void selectTexts(const QStringList& texts);
    int currentRowIndex() const;
    void selectOnly(int row);
    QString rowText(int row) const;

private:
    list::tMultiLine& lines_;
};

}  // namespace measuring::editors
