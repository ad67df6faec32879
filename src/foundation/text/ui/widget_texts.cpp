/*
 * Gives one view of many Qt kinds: a class name for catalogue keys, and reading and writing of
 * caption, hint and lines. Each function finds the object's kind by trying casts in turn; nothing
 * is stored here, as the texts live in the Qt objects themselves. A getter answers nullopt and a
 * setter false where the kind has no such text, so a caller can try them on an object of unknown
 * kind.
 */
#include "foundation/text/ui/widget_texts.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include <utility>

namespace foundation::text::ui {
namespace {

// The cast accepts subclasses too: a class derived from QPushButton counts as a button, and a
// QTreeWidget matches the entry for QTreeView.
template <typename T>
bool is(const QObject* o) {
    return qobject_cast<const T*>(o) != nullptr;
}

// Most specific kinds first: a QLabel is a QFrame, a QDateTimeEdit a QAbstractSpinBox.
const std::pair<bool (*)(const QObject*), const char*> kKinds[] = {
    {is<QPushButton>, "TButton"},
    {is<QCheckBox>, "TCheckBox"},
    {is<QRadioButton>, "TRadioButton"},
    {is<QToolButton>, "TSpeedButton"},
    {is<QLabel>, "TLabel"},
    {is<QGroupBox>, "TGroupBox"},
    {is<QLineEdit>, "TEdit"},
    {is<QDateTimeEdit>, "TDateTimePicker"},
    {is<QAbstractSpinBox>, "TSpinEdit"},
    {is<QComboBox>, "TComboBox"},
    {is<QListWidget>, "TListBox"},
    {is<QPlainTextEdit>, "TMemo"},
    {is<QTextEdit>, "TMemo"},
    {is<QTabWidget>, "TPageControl"},
    {is<QTabBar>, "TTabControl"},
    {is<QTreeView>, "TListView"},
    {is<QTableView>, "TStringGrid"},
    {is<QMenuBar>, "TMainMenu"},
    {is<QMenu>, "TMenuItem"},
    {is<QAction>, "TMenuItem"},
    {is<QStatusBar>, "TStatusBar"},
    {is<QProgressBar>, "TProgressBar"},
    {is<QSlider>, "TTrackBar"},
    {is<QSplitter>, "TSplitter"},
    {is<QScrollArea>, "TScrollBox"},
};

}  // namespace

// Tries the object's own property, then the table of kinds, then the class name in the
// meta-object. The object must not be null.
QString catalogueClassOf(const QObject* object) {
    const QVariant given = object->property(kCatalogueClassProperty);
    // A property that was never set reads as an invalid QVariant. One set to an empty string is
    // passed over as well, so the result can't be an empty class name.
    if (given.isValid() && !given.toString().isEmpty()) {
        return given.toString();
    }
    // The first match wins, so a new kind has to stand before any listed base class of it.
    for (const auto& [matches, name] : kKinds) {
        if (matches(object)) {
            return QString::fromLatin1(name);
        }
    }
    const QString qtName = QString::fromLatin1(object->metaObject()->className());
    // Compared by exact name, since a cast to QWidget would match every widget: a QDialog has to
    // go on and become TDialog, not TPanel.
    if (qtName == QLatin1String("QWidget") || qtName == QLatin1String("QFrame")) {
        return QStringLiteral("TPanel");
    }
    return QLatin1Char('T') + (qtName.startsWith(QLatin1Char('Q')) ? qtName.mid(1) : qtName);
}

// An empty string means a caption that is blank at present; nullopt means that the kind has none.
std::optional<QString> captionOf(const QObject* object) {
    if (const auto* b = qobject_cast<const QAbstractButton*>(object)) {
        return b->text();
    }
    if (const auto* l = qobject_cast<const QLabel*>(object)) {
        return l->text();
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(object)) {
        return g->title();
    }
    if (const auto* m = qobject_cast<const QMenu*>(object)) {
        return m->title();
    }
    if (const auto* a = qobject_cast<const QAction*>(object)) {
        return a->text();
    }
    return std::nullopt;
}

// Handles the same kinds as captionOf; a kind added to only one of them could be read but not
// written, or the reverse.
bool setCaption(QObject* object, const QString& text) {
    if (auto* b = qobject_cast<QAbstractButton*>(object)) {
        b->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(object)) {
        l->setText(text);
    } else if (auto* g = qobject_cast<QGroupBox*>(object)) {
        g->setTitle(text);
    } else if (auto* m = qobject_cast<QMenu*>(object)) {
        m->setTitle(text);
    } else if (auto* a = qobject_cast<QAction*>(object)) {
        a->setText(text);
    } else {
        return false;
    }
    return true;
}

std::optional<QString> hintOf(const QObject* object) {
    if (const auto* a = qobject_cast<const QAction*>(object)) {
        return a->statusTip();
    }
    if (const auto* w = qobject_cast<const QWidget*>(object)) {
        return w->toolTip();
    }
    return std::nullopt;
}

bool setHint(QObject* object, const QString& text) {
    if (auto* a = qobject_cast<QAction*>(object)) {
        a->setStatusTip(text);
    } else if (auto* w = qobject_cast<QWidget*>(object)) {
        w->setToolTip(text);
    } else {
        return false;
    }
    return true;
}

// A QTabWidget gives nullopt, because the tab texts are read from a QTabBar. So does a QTextEdit,
// although it shares the class name TMemo with the plain-text memo.
std::optional<QStringList> linesOf(const QObject* object) {
    QStringList lines;
    if (const auto* c = qobject_cast<const QComboBox*>(object)) {
        for (int i = 0; i < c->count(); ++i) {
            lines << c->itemText(i);
        }
    } else if (const auto* l = qobject_cast<const QListWidget*>(object)) {
        for (int i = 0; i < l->count(); ++i) {
            lines << l->item(i)->text();
        }
    } else if (const auto* m = qobject_cast<const QPlainTextEdit*>(object)) {
        // Splitting an empty text would give one empty line; an empty memo is to have no lines.
        if (!m->document()->isEmpty()) {
            lines = m->toPlainText().split(QLatin1Char('\n'));
        }
    } else if (const auto* t = qobject_cast<const QTabBar*>(object)) {
        for (int i = 0; i < t->count(); ++i) {
            lines << t->tabText(i);
        }
    } else {
        return std::nullopt;
    }
    return lines;
}

bool setLine(QObject* object, int i, const QString& text) {
    if (auto* c = qobject_cast<QComboBox*>(object)) {
        c->setItemText(i, text);
    } else if (auto* l = qobject_cast<QListWidget*>(object)) {
        QListWidgetItem* item = l->item(i);  // null when the list has fewer lines than the catalogue
        if (item == nullptr) {
            return false;
        }
        item->setText(text);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(object)) {
        // The whole text is split, changed and put back: with i = 1 and the text x, a memo of the
        // lines a, b, c becomes a, x, c. A text that holds a line break itself moves the lines
        // after it to higher indexes.
        QStringList lines = m->toPlainText().split(QLatin1Char('\n'));
        if (i >= lines.size()) {
            return false;
        }
        lines[i] = text;
        m->setPlainText(lines.join(QLatin1Char('\n')));
    } else if (auto* t = qobject_cast<QTabBar*>(object)) {
        t->setTabText(i, text);
    } else {
        return false;
    }
    return true;
}

}  // namespace foundation::text::ui
