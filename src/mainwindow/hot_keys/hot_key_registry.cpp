/*
 * Keeps the list of procedures with their bound keys, and keeps the key manager in step with it
 * while hot keys are active. The constructor loads the list from the file; procedures registered
 * later join the loaded records by id, so a stored key finds its procedure again. Key changes and
 * activation go through the manager, and their outcome is kept in each record's state. A press
 * comes back from the manager, is matched to a record by its value and is passed to the pressed
 * handler. The destructor saves before it gives the keys up.
 */
#include "mainwindow/hot_keys/hot_key_registry.h"

#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "foundation/util/whole_file.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace mainwindow {

namespace {

// As a function-local static, the holder is created on first use and does not depend on the order
// in which other globals are set up.
std::unique_ptr<TCVHotKeyProcs>& programRegistry() {
    static std::unique_ptr<TCVHotKeyProcs> registry;
    return registry;
}

constexpr auto stateOf(HotKeyState s) {
    return static_cast<std::uint8_t>(s);
}

}  // namespace

TCVHotKeyProcs::TCVHotKeyProcs(std::unique_ptr<HotKeyManager> manager, Host host)
    : manager_(std::move(manager)), host_(std::move(host)) {
    // Connected before the load, because loading may already activate keys. The manager must not
    // be null.
    manager_->OnHotKeyPressed = [this](std::uint32_t value) { keyPressed(value); };
    LoadProcList();
}

// The order counts: SetActive(false) changes the active flag and the states, so the file is
// written first. The change handler is cleared before that call so that it is not told of the
// shutdown. The press callback holds this object's address and is taken out last.
TCVHotKeyProcs::~TCVHotKeyProcs() {
    // A copy that ran a job for another leaves the file to the copy the user works in.
    if (!foundation::g_jobCopy && !SaveProcList() && host_.log)
        host_.log(foundation::text::GetText(0, QStringLiteral("StResHotKeysNotSaved"))
                      .arg(QDir::toNativeSeparators(host_.file)));
    change_ = {};
    SetActive(false);
    manager_->OnHotKeyPressed = {};
}

void TCVHotKeyProcs::registerHotKeyProc(const QString& name, std::int32_t procedureId,
                                        const QString& catalogueName) {
    const auto same = std::find_if(records_.begin(), records_.end(),
                                   [procedureId](const HotKeyRecord& r) { return r.procedureId == procedureId; });
    // A record of the same id, for instance from the file, keeps its key and state and its place
    // in the list. Only the texts are renewed, and a hidden record is listed again.
    if (same != records_.end()) {
        same->name = name;
        same->catalogueName = catalogueName;
        same->hidden = 0;
        return;
    }
    HotKeyRecord record;
    record.name = name;
    record.procedureId = procedureId;
    record.catalogueName = catalogueName;
    records_.push_back(std::move(record));
}

void TCVHotKeyProcs::EnumHotKeyProcs(const EnumHandler& handler) {
    if (!handler)
        return;
    // The handler gets the records themselves and may change them. It must not register a new
    // procedure, since growing the list would break this loop.
    for (HotKeyRecord& record : records_)
        handler(*this, record);
}

// The pointer goes into the list's own storage: a reload or a newly added procedure can leave it
// dangling.
HotKeyRecord* TCVHotKeyProcs::GetHotKeyRec(int index) {
    if (index < 0 || index >= getHotKeyProcCount())
        return nullptr;
    return &records_[static_cast<std::size_t>(index)];
}

std::uint32_t TCVHotKeyProcs::GetHotkey(int index) const {
    if (index < 0 || index >= getHotKeyProcCount())
        return 0;
    return records_[static_cast<std::size_t>(index)].key;
}

void TCVHotKeyProcs::registerKey(HotKeyRecord& record) {
    if (record.key == 0)
        record.state = stateOf(HotKeyState::NoKey);
    else
        record.state = stateOf(manager_->AddHotKey(record.key) != 0 ? HotKeyState::Registered : HotKeyState::Refused);
}

void TCVHotKeyProcs::SetHotKey(int index, std::uint32_t key) {
    if (key != 0) {
        // Hidden records count as well. A key in use elsewhere ends the call before anything is
        // changed, so the change handler is not called. Key 0 is exempt, as many records may have
        // no key.
        for (int i = 0; i < getHotKeyProcCount(); ++i) {
            if (i != index && records_[static_cast<std::size_t>(i)].key == key) {
                if (host_.warn)
                    host_.warn(1846, QStringLiteral("StResHotKeyInUse"));
                return;
            }
        }
    }
    HotKeyRecord* record = GetHotKeyRec(index);
    if (!record)
        return;
    const std::uint32_t previous = record->key;
    // The old key is given up before the new one is tried, so setting the same key again does not
    // collide with itself.
    if (active_ && previous != 0)
        manager_->RemoveHotKey(previous);
    record->key = key;
    if (active_) {
        registerKey(*record);
        if (record->state == stateOf(HotKeyState::Refused)) {
            // The refused key is dropped; the previous one works again as before.
            record->key = previous;
            if (previous != 0)
                registerKey(*record);
            if (host_.warn)
                host_.warn(1847, QStringLiteral("StResHotKeyNotActivated"));
        }
    } else {
        record->state = stateOf(key != 0 ? HotKeyState::NotRegistered : HotKeyState::NoKey);
    }
    // Also reached after a refusal, when the record holds its previous key again but its state may
    // differ.
    changed(index);
}

void TCVHotKeyProcs::SetActive(bool active) {
    if (active == active_)
        return;
    active_ = active;
    for (HotKeyRecord& record : records_) {
        // A key refused here stays in its record with the state Refused, unlike in SetHotKey, and
        // no warning is shown.
        if (active) {
            registerKey(record);
        } else {
            if (record.key != 0)
                manager_->RemoveHotKey(record.key);
            record.state = stateOf(record.key != 0 ? HotKeyState::NotRegistered : HotKeyState::NoKey);
        }
    }
    // The index -1 stands for the whole list, not one record.
    changed(-1);
}

void TCVHotKeyProcs::keyPressed(std::uint32_t value) {
    if (!pressed_)
        return;
    const auto it =
        std::find_if(records_.begin(), records_.end(), [value](const HotKeyRecord& r) { return r.key == value; });
    if (it == records_.end())
        return;
    // The key is free while its procedure runs (a procedure may wait for keys itself) and taken
    // again afterwards, also when the procedure fails.
    struct Regrab {
        HotKeyManager& manager;
        std::uint32_t value;
        ~Regrab() { manager.AddHotKey(value); }
    };
    manager_->RemoveHotKey(value);
    const Regrab regrab{*manager_, value};
    // Record and handler are copied because the procedure may change the list or set another
    // handler while it runs. What it changes in the copy does not reach the list.
    HotKeyRecord copy = *it;
    const PressedHandler handler = pressed_;
    handler(*this, value, copy.procedureId, copy);
}

void TCVHotKeyProcs::changed(int index) {
    if (change_)
        change_(index);
}

void TCVHotKeyProcs::LoadProcList() {
    // Must come before the list is cleared: the keys to remove are known only from the records. A
    // missing or unreadable file then leaves an empty, inactive list.
    SetActive(false);
    records_.clear();
    QFile file(host_.file);
    if (!file.open(QIODevice::ReadOnly))
        return;
    std::optional<HotKeyFile> loaded = readHotKeyFile(file.readAll());
    if (!loaded)
        return;
    records_ = std::move(loaded->records);
    if (loaded->version == 2 && host_.dunmoreVariant)
        SetActive(loaded->active);
}

bool TCVHotKeyProcs::SaveProcList() {
    foundation::util::WholeFile file(host_.file);  // the old file stays whole until the new one is complete
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = hotKeyFileBytes(active_, records_);
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

TCVHotKeyProcs* CVHotKeyProcs() {
    return programRegistry().get();
}

void installCVHotKeyProcs(std::unique_ptr<TCVHotKeyProcs> registry) {
    // A registry already in place is destroyed by this assignment, and its destructor does its
    // saving and key removal then.
    programRegistry() = std::move(registry);
}

void releaseCVHotKeyProcs() {
    programRegistry().reset();
}

}  // namespace mainwindow
