#pragma once
// User accounts on a fresh program folder, a clock and a steady clock moved by hand, and an event
// store of their own. New hashes use few iterations so that many logons stay quick.

#include "events/store/event_file_facade.h"
#include "events/store/file_adapter.h"
#include "events/users/password_hash.h"
#include "events/users/user_verwaltung.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/settings/program_folder.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace events::users::test {

inline constexpr std::int32_t kStartTime = 1000000000;
inline constexpr std::int32_t kDay = 86400;

class AccountsTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        foundation::settings::detail::resetForTesting();
        setIterationsForNewHashes(32);
        store = std::make_unique<tEventFile>(std::make_unique<TFileBasedEventFileAdapter>());
    }
    void TearDown() override {
        accounts.reset();
        store.reset();
        setIterationsForNewHashes(kDefaultIterations);
        foundation::settings::detail::resetForTesting();
        ProgramDirTest::TearDown();
    }

    // Settings lines for the INI file, e.g. "[ADM]\nMAX=1\n"; the cached ones are read again.
    void settings(const QByteArray& ini) {
        writeFile(foundation::settings::returnIniFile(), ini);
        foundation::settings::RequeryZeit();
    }

    tUserVerwaltung::Services services() {
        tUserVerwaltung::Services s;
        s.now = [this] { return now; };
        s.steadyMs = [this] { return steadyMs; };
        s.eventStore = [this] { return store.get(); };
        return s;
    }

    // Accounts as the program starts them: the user file loaded, the locked start set.
    tUserVerwaltung& start() {
        accounts = std::make_unique<tUserVerwaltung>(services());
        accounts->LoadUserFile();
        accounts->setSaveStart(true);
        return *accounts;
    }

    QString usrFile() const { return foundation::settings::returnUSRFile(); }

    // The kind-6 events in the order they were written.
    std::vector<EventRecord> userEvents() const {
        std::vector<EventRecord> out;
        for (std::int32_t row = 1; row <= store->getLoggonOffCount(); ++row)
            out.push_back(*store->getNamedItem(row, kUserEvent));
        return out;
    }

    std::int32_t now = kStartTime;
    std::int64_t steadyMs = 0;
    std::unique_ptr<tEventFile> store;
    std::unique_ptr<tUserVerwaltung> accounts;
};

}  // namespace events::users::test
