/*
 * Walks over a finished form, asks the host for each text and puts the answers into the widgets.
 * LanguageChanged() does the form's own hint and caption, then hands each named child to
 * translateObject(), which goes through hint, caption and list lines. All questions pass through
 * Doread(), which fetches the callback anew each time. The host must therefore have set the
 * callback before Loaded() runs, or the form keeps its designed captions and its lists are
 * emptied.
 */
#include "plugins/common/ui/dll_language_wizard.h"

#include "foundation/text/ui/widget_texts.h"
#include "foundation/util/ansi.h"
#include "plugins/common/plugin_state.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QWidget>

#include <array>
#include <cstring>

namespace plugins::common::ui {
namespace {

namespace texts = foundation::text::ui;

// Removes the lines from count on.
void cutLines(QObject* object, int count) {
    // Lines are taken from the end, so the indexes of those that stay do not shift.
    if (auto* c = qobject_cast<QComboBox*>(object)) {
        while (c->count() > count) {
            c->removeItem(c->count() - 1);
        }
    } else if (auto* l = qobject_cast<QListWidget*>(object)) {
        while (l->count() > count) {
            // takeItem passes the ownership of the item to the caller, so it is deleted here.
            delete l->takeItem(l->count() - 1);
        }
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(object)) {
        // Splitting an empty text would give one empty line, so an empty document is counted as
        // having none.
        QStringList lines = m->document()->isEmpty() ? QStringList() : m->toPlainText().split(u'\n');
        if (lines.size() > count) {
            lines = lines.mid(0, count);
            m->setPlainText(lines.join(u'\n'));
        }
    } else if (auto* t = qobject_cast<QTabBar*>(object)) {
        while (t->count() > count) {
            t->removeTab(t->count() - 1);
        }
    }
}

// An object without a name has no key to ask under, and names with qt_ belong to helper objects
// that Qt makes itself, such as qt_scrollarea_viewport.
bool isInternal(const QObject* object) {
    return object->objectName().isEmpty() || object->objectName().startsWith(QLatin1String("qt_"));
}

}  // namespace

TDllLanguageWizard::TDllLanguageWizard(QWidget* form, QString formClass)
    : QObject(form), form_(form), formClass_(std::move(formClass)) {
    setObjectName(QStringLiteral("DllLanguageWizard"));
}

void TDllLanguageWizard::Loaded() {
    LanguageChanged();
}

QString TDllLanguageWizard::Doread(const QString& key, const QString& className) const {
    const PenTranslateFn translate = translateCallback();
    if (translate == nullptr) {
        return QLatin1String(kNoStrRes);
    }
    // One short string: at most 255 characters.
    const QByteArray joined =
        foundation::util::toAnsi(key + className + formClass_).left(NOTIFY_TEXT_CAPACITY);
    // Starts as zeros, so a callback that writes nothing gives an empty text. That is not "No
    // StrRes found", so it counts as an answer and empties the caption.
    std::array<char, NOTIFY_TEXT_CAPACITY + 1> dest{};
    translate(NOTIFY_TEXT_CAPACITY, dest.data(), joined.constData());
    // The array is one byte longer than the capacity told to the host; this zero ends the text for
    // strlen even when the host filled the whole capacity.
    dest.back() = '\0';
    return foundation::util::fromAnsi(
        QByteArrayView(dest.data(), static_cast<qsizetype>(std::strlen(dest.data()))));
}

void TDllLanguageWizard::LanguageChanged() {
    if (form_ == nullptr) {
        return;
    }
    QString name = form_->objectName();
    if (name.isEmpty()) {
        // Drops the leading letter of the class name: TfrmSMSConfig is asked as frmSMSConfig.
        name = formClass_.mid(1);
    }
    const QString hint = Doread(name + QStringLiteral("Hint"), formClass_);
    if (hint != QLatin1String(kNoStrRes)) {
        form_->setToolTip(hint);
    }
    const QString caption = Doread(name, formClass_);
    if (caption != QLatin1String(kNoStrRes)) {
        form_->setWindowTitle(caption);
    }
    // Changing a list may delete inner objects of a widget: every object is held by a guard.
    QList<QPointer<QObject>> objects;
    for (QObject* object : form_->findChildren<QObject*>()) {
        objects << object;
    }
    for (const QPointer<QObject>& object : objects) {
        // A guard reads as null once its object has been deleted by an earlier step. The wizard is
        // a named child of the form too, so it has to leave itself out.
        if (object && object != this && !isInternal(object)) {
            translateObject(object);
        }
    }
}

void TDllLanguageWizard::translateObject(QObject* object) {
    const QString name = object->objectName();
    const QString className = texts::catalogueClassOf(object);
    if (texts::hintOf(object)) {
        const QString hint = Doread(name + QStringLiteral("Hint"), className);
        if (hint != QLatin1String(kNoStrRes)) {
            texts::setHint(object, hint);
        }
    }
    if (texts::captionOf(object)) {
        const QString caption = Doread(name, className);
        if (caption != QLatin1String(kNoStrRes)) {
            texts::setCaption(object, caption);
        }
    }
    if (className != QLatin1String("TMainMenu") && className != QLatin1String("TPopupMenu")) {
        translateLines(object, name, className);
    }
}

void TDllLanguageWizard::translateLines(QObject* object, const QString& name, const QString& className) {
    const auto lines = texts::linesOf(object);
    if (!lines) {
        return;
    }
    for (int i = 0; i < lines->size(); ++i) {
        // Emptied before the question, so a line without an answer does not keep its designed
        // text.
        texts::setLine(object, i, QString());
        const QString text = Doread(name + QStringLiteral("Item") + QString::number(i), className);
        if (text != QLatin1String(kNoStrRes)) {
            texts::setLine(object, i, text);
        }
    }
    // Empty items at the end go, up to the last item with a text.
    const auto now = texts::linesOf(object).value_or(QStringList());
    // If only the items 0 and 2 of four get a text, keep goes from 4 to 3: item 3 is removed, but
    // the empty item 1 stays, so item 2 keeps its index.
    int keep = static_cast<int>(now.size());
    while (keep > 0 && now[keep - 1].isEmpty()) {
        --keep;
    }
    cutLines(object, keep);
}

}  // namespace plugins::common::ui
