#pragma once
// `TCVHotKeyProcs`: the registry of the hot-key procedures. It keeps the key bound to each
// procedure, registers the keys with the system while hot keys are active and keeps everything in
// "HotKeys.hks" in the program folder. The system-wide grab itself is the `HotKeyManager`'s.
//
// Main thread only.

#include "mainwindow/hot_keys/hot_key_record.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace mainwindow {

// What the registry uses of the system-wide key grab.
class HotKeyManager {
public:
    virtual ~HotKeyManager() = default;
    // Non-zero when the combination is registered; 0 when the system refuses it.
    virtual int AddHotKey(std::uint32_t value) = 0;
    virtual void RemoveHotKey(std::uint32_t value) = 0;
    // The modifiers (Ctrl, Shift, Alt, Win, each followed by "+") and the key's name; empty when
    // the key has no name.
    virtual QString HotKeyToText(std::uint32_t value, bool localized) const = 0;
    // The four modifier names in the order Ctrl, Shift, Alt, Win.
    virtual QStringList modifierNames() const = 0;
    // Whether keys can be grabbed here at all.
    virtual bool available() const = 0;
    // Called with the value of a registered combination when it is pressed.
    std::function<void(std::uint32_t value)> OnHotKeyPressed;
    // The user was told that keys cannot be grabbed here (once in a run).
    bool unavailableNoticeShown = false;
};

class TCVHotKeyProcs {
public:
    struct Host {
        QString file;  // "HotKeys.hks" with its folder
        bool dunmoreVariant = false;  // restores the stored activation
        // Shows a catalogue message (warning, OK).
        std::function<void(int id, const QString& name)> warn;
        // A failure the user is not asked about (the file at program end).
        std::function<void(const QString& text)> log;
    };
    using EnumHandler = std::function<void(TCVHotKeyProcs&, HotKeyRecord&)>;
    using ChangeHandler = std::function<void(int index)>;
    using PressedHandler =
        std::function<void(TCVHotKeyProcs&, std::uint32_t key, std::int32_t procedureId, HotKeyRecord&)>;

    // Loads the file.
    TCVHotKeyProcs(std::unique_ptr<HotKeyManager> manager, Host host);
    // Saves the file, then unregisters every key.
    ~TCVHotKeyProcs();
    TCVHotKeyProcs(const TCVHotKeyProcs&) = delete;
    TCVHotKeyProcs& operator=(const TCVHotKeyProcs&) = delete;

    void registerHotKeyProc(const QString& name, std::int32_t procedureId, const QString& catalogueName);
    void EnumHotKeyProcs(const EnumHandler& handler);
    int getHotKeyProcCount() const { return static_cast<int>(records_.size()); }
    HotKeyRecord* GetHotKeyRec(int index);
    std::uint32_t GetHotkey(int index) const;

    void SetHotKey(int index, std::uint32_t key);
    void SetActive(bool active);
    bool active() const { return active_; }
    void SetChange(ChangeHandler handler) { change_ = std::move(handler); }
    void SetHotKeyPressed(PressedHandler handler) { pressed_ = std::move(handler); }

    void LoadProcList();
    bool SaveProcList();

    HotKeyManager& manager() { return *manager_; }

private:
    void registerKey(HotKeyRecord& record);
    void keyPressed(std::uint32_t value);
    void changed(int index);

    std::unique_ptr<HotKeyManager> manager_;
    Host host_;
    std::vector<HotKeyRecord> records_;
    bool active_ = false;
    ChangeHandler change_;
    PressedHandler pressed_;
};

// The program's registry; `installCVHotKeyProcs` creates it at start, `releaseCVHotKeyProcs` frees
// it at program end. CVHotKeyProcs() is null between.
TCVHotKeyProcs* CVHotKeyProcs();
void installCVHotKeyProcs(std::unique_ptr<TCVHotKeyProcs> registry);
void releaseCVHotKeyProcs();

}  // namespace mainwindow
