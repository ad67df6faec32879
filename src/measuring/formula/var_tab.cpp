/*
 * Keeps the named values of formulas in one vector, where a name's position is the index that
 * compiled code uses. Adding and looking up cut and upper-case names the same way, so both compare
 * one spelling. The free functions also accept a missing table: a lookup then gives 0, an add
 * creates the table and a delete does nothing.
 */
#include "measuring/formula/var_tab.h"

#include "foundation/util/ansi.h"
#include "measuring/formula/context.h"

namespace measuring::formula {

QString varTabName(const QString& name) {
    return foundation::util::upperAnsi(name.left(TVarTab::kNameLength));
}

std::int16_t TVarTab::search(const QString& name) const {
    const QString sought = varTabName(name);
    // Stops at 1 because entry 0 is the header; that frees index 0 to mean "not found".
    for (int i = count(); i >= 1; --i) {
        if (entries_[static_cast<std::size_t>(i)].Name == sought) {
            return static_cast<std::int16_t>(i);
        }
    }
    return 0;
}

std::int16_t TVarTab::add(const QString& name, bool listed) {
    if (search(name) != 0 || count() >= kCapacity) {
        return -1;
    }
    entries_.push_back(TVarEntry{varTabName(name), 0.0, static_cast<std::uint8_t>(listed ? 1 : 0)});
    // The index of BARO is cached, so each change of the entries must renew it: with BARO at 7,
    // removing entry 3 moves it to 6.
    findBaro();
    return static_cast<std::int16_t>(count());
}

void TVarTab::remove(const QString& name) {
    const QString sought = foundation::util::upperAnsi(name);
    for (int i = 1; i <= count(); ++i) {
        if (entries_[static_cast<std::size_t>(i)].Name == sought) {
            entries_.erase(entries_.begin() + i);
            findBaro();
            return;
        }
    }
}

void TVarTab::findBaro() {
    baro_ = search(QStringLiteral("BARO"));
}

VarTabPtr NewVarTab() {
    return std::make_unique<TVarTab>();
}

void KillVarTab(VarTabPtr& table) {
    table.reset();
}

std::int16_t SearchVarTab(const TVarTab* table, const QString& name) {
    return table != nullptr ? table->search(name) : 0;
}

std::int16_t AddToVarTab(VarTabPtr& table, const QString& name, bool listed) {
    if (!table) {
        table = NewVarTab();
    }
    return table->add(name, listed);
}

bool DelFromVarTab(TVarTab* table, const QString& name) {
    if (table != nullptr) {
        table->remove(name);
    }
    return true;
}

void AssignVar(FormulaContext& context, TVarTab* table, const QString& name, double value) {
    const std::int16_t index = SearchVarTab(table, name);
    // Also covers a missing table, so the table is not null below and the header entry is never
    // written.
    if (index == 0) {
        CalcError(context, 0, formulaText(336), 336);
        return;
    }
    table->setValue(index, value);
}

void VarTabFillListe(const TVarTab* table, QStringList& list,
                     const std::function<QString(const QString&)>& longName) {
    list.clear();
    if (table == nullptr) {
        return;
    }
    for (int i = 1; i <= table->count(); ++i) {
        const TVarEntry& e = table->entry(i);
        if (!e.Name.isEmpty() && e.Listed == 1) {
            list.append(longName ? longName(e.Name) : e.Name);
        }
    }
}

void RulesTabFillListe(const TVarTab* table, QStringList& list, bool onlyTargets,
                       const std::function<bool(const QString&)>& target) {
    list.clear();
    if (table == nullptr) {
        return;
    }
    for (int i = 1; i <= table->count(); ++i) {
        const TVarEntry& e = table->entry(i);
        // With onlyTargets set but no target function, nothing is listed.
        if (!e.Name.isEmpty() && e.Listed == 1 && (!onlyTargets || (target && target(e.Name)))) {
            list.append(e.Name);
        }
    }
}

}  // namespace measuring::formula
