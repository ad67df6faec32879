#pragma once
// TfrmDateTimeSettings ("Maskeneditor für Datum/Zeit-Anzeige"): edits the user's list of date/time
// masks in [DATETIMEFORMAT]. The mask field shows the list; the insert buttons put mask letters at
// the caret; the preview shows the present time in the mask, once a second. "save" only adds to the
// list, "delete" writes the list at once, OK writes it. Main thread only.

#include "diagrams/date_masks.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QTimer;

namespace diagrams::ui {

class TfrmDateTimeSettings : public QDialog {
    Q_OBJECT
public:
    // iniFile: the settings file that holds the list (the program's by default).
    explicit TfrmDateTimeSettings(QWidget* parent = nullptr, QString iniFile = {});

    void SetSelected(const QString& mask);
    QString GetSelected() const;

    // The moment the preview shows; the program's clock unless a test sets another.
    void setClock(std::function<std::int32_t()> clock);

    QComboBox* maskField() const { return edXfmt; }
    QLabel* preview() const { return preview_; }
    const DateMaskList& masks() const { return list_; }
    // The insert button of a caption ("d" ... "[ ]").
    void insertFromButton(const QString& caption);
    void saveClick();
    void deleteClick();
    void OKBtnClick();
    void showPreview();

    static constexpr int kHelpContext = 8120;
    static constexpr int kMaskLength = 30;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showList(const QString& selected);

    QString iniFile_;
    DateMaskList list_;
    QComboBox* edXfmt;
    QLabel* preview_;
    QTimer* timer_;
    std::function<std::int32_t()> clock_;
};

}  // namespace diagrams::ui
