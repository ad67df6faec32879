#pragma once
// Which event store the program uses, decided once at start: none for a job copy started with "/MKT"
// or "/EMAIL" while another instance runs, the event database when the installation has one, else
// event files.

#include <QStringList>

#include <functional>
#include <memory>

namespace events {

class TEventfileBasisAdapter;

enum class StoreKind { Empty, Database, File };

// Whether one of the command-line parameters (without the program name) is the switch: each
// parameter is compared whole, without regard to case, so "/mkt" counts and "/MKTX" does not.
bool isStartedWithParamMKT(const QStringList& parameters);
bool isSTartedWithParamEmail(const QStringList& parameters);

struct EventStoreSetup {
    // Command-line parameters without the program name.
    QStringList parameters;
    // Another instance of the program was running when this one started.
    bool anotherInstanceRunning = false;
    // Program-wide options.
    bool hasEventDatabase = false;
    bool isTalvenor50Anpassung = true;
    // Creates the database store (events::database::databaseStoreFactory). Empty while the program
    // has none; the database store then counts as not connected.
    std::function<std::unique_ptr<TEventfileBasisAdapter>()> createDatabaseStore;
};

StoreKind chooseStoreKind(const EventStoreSetup& setup);

// The adapter of the chosen kind, or nullptr when it cannot be created (an exception while creating
// it goes no further).
std::unique_ptr<TEventfileBasisAdapter> createStoreAdapter(const EventStoreSetup& setup);

}  // namespace events
