/*
 * Fills a combo box from a function that supplies its lines, and runs that function again whenever
 * the language switches. The helper object that does so is owned by the box and goes with it.
 */
#include "devconfig/ui/name_lists.h"

#include "foundation/text/catalogue_user.h"

#include <QSignalBlocker>

#include <memory>

namespace devconfig::ui {
namespace {

// Lives as the list's child: while it lives, the catalogue tells it of every change of the language.
class NamesFollowLanguage : public QObject {
public:
    NamesFollowLanguage(QComboBox* box, std::function<QStringList()> names)
        : QObject(box),
          box_(box),
          names_(std::move(names)),
          user_(QStringLiteral("namesList"), [this](foundation::text::TLanguageSwitcher&) { refill(); }) {}

    void refill() {
        // Blocked so that refilling does not reach the box's handlers as if the user had chosen a
        // line.
        const QSignalBlocker quiet(box_);
        // Is -1 on an empty box. Adding the first line would select it, so restoring -1 below
        // leaves nothing chosen.
        const int chosen = box_->currentIndex();
        const QStringList names = names_();
        for (int i = 0; i < names.size(); ++i) {
            if (i < box_->count())
                box_->setItemText(i, names[i]);
            else
                box_->addItem(names[i]);
        }
        box_->setCurrentIndex(chosen);
    }

private:
    QComboBox* box_;
    std::function<QStringList()> names_;
    foundation::text::CatalogueUser user_;
};

}  // namespace

QComboBox* namesList(QComboBox* box, std::function<QStringList()> names) {
    namesList(box);
    (new NamesFollowLanguage(box, std::move(names)))->refill();
    return box;
}

}  // namespace devconfig::ui
