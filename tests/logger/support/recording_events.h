#pragma once
// The event store and the logged-on user as the logger code meets them, for the life of the object:
// a store that keeps every record handed to it and the bracket calls ("[" start, "a" add, "]" end),
// and user accounts with one logged-on user.

#include "foundation/services.h"
#include "foundation/util/le_bytes.h"

#include <QString>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace logger::testing {

class RecordingEventStore final : public foundation::EventStore {
public:
    RecordingEventStore() : saved_(foundation::services().eventStore) {
        foundation::services().eventStore = this;
    }
    ~RecordingEventStore() override { foundation::services().eventStore = saved_; }

    std::int32_t Add(const foundation::EventRecordBytes& record) override {
        if (failAt >= 0 && static_cast<int>(events.size()) == failAt)
            throw std::runtime_error("store failed");
        events.push_back(record);
        calls += 'a';
        return static_cast<std::int32_t>(events.size());
    }
    void StartMassenInsert() override { calls += '['; }
    void BeendeMassenInsert() override { calls += ']'; }

    std::vector<foundation::EventRecordBytes> events;
    std::string calls;
    int failAt = -1;  // the Add that throws (0-based), -1 none

private:
    foundation::EventStore* saved_;
};

class LoggedOnUser final : public foundation::UserAccounts {
public:
    explicit LoggedOnUser(QString name) : name_(std::move(name)) {}
    QString activeUser() const override { return name_; }
    bool systemOpen() const override { return true; }
    int userRole() const override { return 0; }
    void setSaveStart(bool) override {}
    void LoadUserFile() override {}
    void SetNewSystemoffenZeit() override {}
    void holdIdleLock(bool) override {}
    void AddFormOpenChanged(std::int32_t, std::function<void()>, const void*) override {}

private:
    QString name_;
};

// Logs name on for the life of the object.
class UserScope {
public:
    explicit UserScope(const QString& name) {
        foundation::setUserAccountsFactory([name] { return std::make_unique<LoggedOnUser>(name); });
        foundation::InitUserVerwaltung();
    }
    ~UserScope() {
        foundation::UserExit();
        foundation::setUserAccountsFactory({});
    }
};

}  // namespace logger::testing
