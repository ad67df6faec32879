#pragma once
// A list box whose rows are columns separated by TAB characters (the diagram legend with the tab
// stops "17,34,72", and list boxes of some dialogs).
//
// Tab stops are given in the list box's own units, a quarter of the average character width of its
// font (the dialog units of the forms): "17,34,72" puts the first column edge at 17 quarters of a
// character. One value repeats at that distance; without values a stop falls every 32 units (eight
// characters). Beyond the last of several values the stops go on at that default distance.

#include <QListWidget>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace foundation::controls {

class TExtListBox : public QListWidget {
    Q_OBJECT
public:
    // Texts of the two settings are cut to this many characters.
    static constexpr int kMaxText = 64;
    static constexpr int kMaxTabStops = 50;
    static constexpr int kDefaultTabUnits = 32;

    using NotifyEvent = std::function<void(TExtListBox& sender)>;

    explicit TExtListBox(QWidget* parent = nullptr);

    QString Tabvalues() const { return tabValues_; }
    // Stores the text (cut) and takes its comma-separated whole numbers as the tab stops. A part
    // that is no number (an empty part too) shows an error box and leaves the default tab stops.
    void SetTabvalues(const QString& text);
    // The tab stops in use; empty: the default ones.
    const std::vector<std::int32_t>& tabStops() const { return tabStops_; }
    // The pixel positions of the first count tab stops with the list box's font.
    std::vector<int> tabPixels(int count) const;

    QString TestString() const { return testString_; }
    // Stores the text (cut); an empty text clears all rows, any other is added as a row with every
    // ";" turned into a TAB.
    void SetTabString(const QString& text);

    int ItemIndex() const { return currentRow(); }
    // Selects the row when it is another one; always ends with Change.
    void SetItemIndex(int index);

    NotifyEvent OnChange;
    NotifyEvent OnClick;

    // Splits text at "," into at most kMaxTabStops whole numbers; false when a part is no number.
    static bool parseTabValues(const QString& text, std::vector<std::int32_t>& values);

protected:
    // Raises OnChange.
    virtual void Change();

private:
    QString tabValues_;
    QString testString_;
    std::vector<std::int32_t> tabStops_;
};

}  // namespace foundation::controls
