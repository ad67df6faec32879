#pragma once
// What the form translator sees of a Qt object: its catalogue class name and its translatable texts
// (caption, hint and string list), so that keys stay those of the catalogue whatever the C++ class.
//
// Catalogue class of a kind (overridable per object by the property "catalogueClass"):
//   QPushButton TButton, QCheckBox TCheckBox, QRadioButton TRadioButton, QToolButton TSpeedButton,
//   QLabel TLabel, QGroupBox TGroupBox, QLineEdit TEdit, QDateTimeEdit TDateTimePicker,
//   QAbstractSpinBox TSpinEdit, QComboBox TComboBox, QListWidget TListBox, QPlainTextEdit and
//   QTextEdit TMemo, QTabWidget TPageControl, QTabBar TTabControl, QTreeWidget and QTreeView
//   TListView, QTableWidget and QTableView TStringGrid, QMenuBar TMainMenu, QMenu and QAction
//   TMenuItem, QStatusBar TStatusBar, QProgressBar TProgressBar, QSlider TTrackBar, QSplitter
//   TSplitter, QScrollArea TScrollBox, QFrame and QWidget TPanel; any other class "T" + its Qt name
//   without the "Q".
// Texts: caption = button, label and action text, group box and menu title; hint = tool tip (for
// actions the status tip); lines ("Items", "Lines", "Tabs") = combo box and list items, the lines of
// a plain-text memo, the tab texts of a tab bar.

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace foundation::text::ui {

inline constexpr char kCatalogueClassProperty[] = "catalogueClass";
// An object whose property "Tag" is 999 keeps its designed texts.
inline constexpr char kTagProperty[] = "Tag";
inline constexpr int kKeepDesignedTexts = 999;

QString catalogueClassOf(const QObject* object);

// std::nullopt: the kind has no such text.
std::optional<QString> captionOf(const QObject* object);
bool setCaption(QObject* object, const QString& text);
std::optional<QString> hintOf(const QObject* object);
bool setHint(QObject* object, const QString& text);
std::optional<QStringList> linesOf(const QObject* object);
bool setLine(QObject* object, int i, const QString& text);

}  // namespace foundation::text::ui
