// The column layout of the line selection list: its key, loading it from the layout store, the
// standard layout, and storing it when the list goes.
#include "measuring/lineselect/line_columns.h"
#include "measuring/ui/lineselect/line_select_header_layout.h"
#include "measuring/ui/lineselect/line_select_list.h"

#include <QHeaderView>
#include <QTreeView>

namespace measuring::lineselect {

namespace {

// The class name without its namespaces, as the layout keys have it.
QString plainClassName(const QObject& object) {
    const QString name = QString::fromLatin1(object.metaObject()->className());
    const qsizetype colons = name.lastIndexOf(QStringLiteral("::"));
    return colons < 0 ? name : name.mid(colons + 2);
}

}  // namespace

void TVNLineSelectList::registerWithLayoutStore() {
    headerLayout_ = std::make_unique<HeaderLayout>(*tree_->header());
    // A new standard layout set from any list: a loaded list takes it (its own record is gone).
    HeaderSaveClass().AddNotifier(this, [this] {
        if (loaded_)
            loadLayout();
    });
}

TVNLineSelectList::~TVNLineSelectList() {
    THeaderSaveClass& store = HeaderSaveClass();
    store.AddNotifier(this, {});
    if (loaded_)
        store.AddLocalHeader(layoutKey_, *headerLayout_);
    // The parts outlive this class's members while the widget goes: they must not call back.
    model_->hooks() = {};
    QObject::disconnect(tree_, nullptr, this, nullptr);
    QObject::disconnect(tree_->header(), nullptr, this, nullptr);
    QObject::disconnect(tree_->selectionModel(), nullptr, this, nullptr);
}

void TVNLineSelectList::updateLayoutKey() {
    const QWidget* owner = window();
    const QString ownerClass = owner && owner != this ? plainClassName(*owner) : QString();
    layoutKey_ = ownerClass + QLatin1String(kClassName) + objectName();
}

void TVNLineSelectList::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    Loaded();
}

void TVNLineSelectList::Loaded() {
    if (loaded_)
        return;
    loaded_ = true;
    updateLayoutKey();
    toolbar_->InternalLoaded();
    if (toolbar_->AutoHide())
        toolbar_->DoFoldToolbar();
    else
        toolbar_->DoUnfoldToolbar();
    loadLayout();
}

void TVNLineSelectList::loadLayout() {
    THeaderSaveClass& store = HeaderSaveClass();
    loadingLayout_ = true;
    if (!store.LoadHeader(layoutKey_, *headerLayout_)) {
        store.LoadGlobalHeader(*headerLayout_);
        store.AddLocalHeader(layoutKey_, *headerLayout_);
    }
    loadingLayout_ = false;
    relabelColumns();
    sortAsHeaderSays();
}

void TVNLineSelectList::sortAsHeaderSays() {
    const QHeaderView* header = tree_->header();
    const int section = header->sortIndicatorSection();
    if (section >= 0 && section < kColumnCount)
        model_->sortBy(section, header->sortIndicatorOrder());
    else if (model_->sortColumn() >= 0)
        model_->ResetSorting();
}

void TVNLineSelectList::SetAsStandard() {
    HeaderSaveClass().AddGlobalHeader(*headerLayout_);
}

void TVNLineSelectList::ResetToStandard() {
    HeaderSaveClass().ResetHeader(layoutKey_, *headerLayout_);
    sortAsHeaderSays();
}

}  // namespace measuring::lineselect
