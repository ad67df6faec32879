#pragma once
// User accounts of a test: one logged-on user "paula" of the given role, in an open or closed system.

#include "foundation/services.h"

namespace mainwindow::ui {

class FakeUserAccounts final : public foundation::UserAccounts {
public:
    int role = 0;
    bool open = true;
    QString activeUser() const override { return QStringLiteral("paula"); }
    bool systemOpen() const override { return open; }
    int userRole() const override { return role; }
    void setSaveStart(bool) override {}
    void LoadUserFile() override {}
    void SetNewSystemoffenZeit() override {}
    void holdIdleLock(bool) override {}
    void AddFormOpenChanged(std::int32_t, std::function<void()>, const void*) override {}
};

}  // namespace mainwindow::ui
