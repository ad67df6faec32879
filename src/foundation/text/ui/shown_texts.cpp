/*
 * Lists the texts a window and the objects below it carry, each with its owner and a label saying
 * where it sits. The accessors of widget_texts decide which texts an object has; shownTexts
 * applies them to the window first and then to everything below it.
 */
#include "foundation/text/ui/shown_texts.h"

#include "foundation/text/ui/widget_texts.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QHeaderView>

namespace foundation::text::ui {
QString objectLabel(const QObject& object) {
    // An unnamed push button is labelled "QPushButton".
    const QString name = object.objectName();
    return name.isEmpty() ? QString::fromLatin1(object.metaObject()->className()) : name;
}

namespace {

// Blank texts are dropped here for all callers. Entries point to their owner, so the list must not
// be used after the window is gone.
void add(std::vector<ShownText>& out, const QObject& owner, const QString& kind, const QString& text) {
    if (!text.trimmed().isEmpty()) {
        out.push_back({&owner, objectLabel(owner) + QLatin1Char(' ') + kind, text});
    }
}

// Column headings come from the model, whichever view class shows them.
void addHeadings(std::vector<ShownText>& out, const QAbstractItemView& view) {
    const QAbstractItemModel* model = view.model();
    const auto* header = view.findChild<QHeaderView*>(QString(), Qt::FindDirectChildrenOnly);
    if (model == nullptr || header == nullptr || header->isHidden() || header->orientation() != Qt::Horizontal) {
        return;
    }
    for (int c = 0; c < model->columnCount(); ++c) {
        add(out, view, QStringLiteral("column %1").arg(c),
            model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    }
}

// One object can add several entries, such as a caption, a hint and its lines.
void addObject(std::vector<ShownText>& out, const QObject& object) {
    if (const std::optional<QString> caption = captionOf(&object)) {
        add(out, object, QStringLiteral("caption"), *caption);
    }
    if (const std::optional<QString> hint = hintOf(&object)) {
        add(out, object, QStringLiteral("hint"), *hint);
    }
    if (const std::optional<QStringList> lines = linesOf(&object)) {
        for (int i = 0; i < lines->size(); ++i) {
            add(out, object, QStringLiteral("line %1").arg(i), lines->at(i));
        }
    }
    if (const auto* view = qobject_cast<const QAbstractItemView*>(&object)) {
        addHeadings(out, *view);
    }
}

}  // namespace

std::vector<ShownText> shownTexts(const QWidget& window) {
    std::vector<ShownText> out;
    add(out, window, QStringLiteral("title"), window.windowTitle());
    addObject(out, window);
    // The search goes through all levels and, unlike the wizard's walk, includes parts with a
    // wizard of their own. Visibility is not asked, so hidden pages count too.
    for (const QObject* child : window.findChildren<QObject*>()) {
        addObject(out, *child);
    }
    return out;
}

}  // namespace foundation::text::ui
