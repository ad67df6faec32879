/*
 * Turns the start parameters and program options into one store adapter. The choice is a plain
 * decision without side effects, and the creation step acts on it, so the rules can be asked for
 * without building a store.
 */
#include "events/store/store_choice.h"

#include "events/store/empty_events.h"
#include "events/store/file_adapter.h"

#include <exception>

namespace events {
namespace {

bool hasSwitch(const QStringList& parameters, QLatin1String name) {
    for (const QString& p : parameters) {
        if (p.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

}  // namespace

bool isStartedWithParamMKT(const QStringList& parameters) {
    return hasSwitch(parameters, QLatin1String("/MKT"));
}

bool isSTartedWithParamEmail(const QStringList& parameters) {
    return hasSwitch(parameters, QLatin1String("/EMAIL"));
}

StoreKind chooseStoreKind(const EventStoreSetup& setup) {
    const bool jobCopy = isStartedWithParamMKT(setup.parameters) || isSTartedWithParamEmail(setup.parameters);
    // Tested before the database option, so such a copy gets the empty store even where a database
    // exists; running alone, it gets the normal store.
    if (jobCopy && setup.anotherInstanceRunning)
        return StoreKind::Empty;
    return setup.hasEventDatabase ? StoreKind::Database : StoreKind::File;
}

std::unique_ptr<TEventfileBasisAdapter> createStoreAdapter(const EventStoreSetup& setup) {
    try {
        switch (chooseStoreKind(setup)) {
            case StoreKind::Empty:
                return std::make_unique<TEmptyEvents>();
            case StoreKind::Database:
                // Without a factory the answer is nullptr, with no fallback to event files, so the
                // caller has to check for it.
                return setup.createDatabaseStore ? setup.createDatabaseStore() : nullptr;
            case StoreKind::File:
                return std::make_unique<TFileBasedEventFileAdapter>(setup.isTalvenor50Anpassung);
        }
    } catch (const std::exception&) {
        return nullptr;
    }
    return nullptr;
}

}  // namespace events
