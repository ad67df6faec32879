// The hot-key dialog offscreen, over a registry whose system grab the test controls, and the
// platform's manager where no X11 display exists.

#include "mainwindow/ui/hot_keys/hot_key_configuration.h"
#include "mainwindow/ui/hot_keys/x11_hot_key_manager.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "mainwindow/hot_keys/hot_key_registry.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace mainwindow::ui {
namespace {

// Grabs everything except the refused values; names keys as the X11 manager does.
class ScriptedHotKeyManager : public HotKeyManager {
public:
    explicit ScriptedHotKeyManager(std::set<std::uint32_t> refused) : refused_(std::move(refused)) {}
    int AddHotKey(std::uint32_t value) override { return refused_.count(value) ? 0 : 1; }
    void RemoveHotKey(std::uint32_t) override {}
    QString HotKeyToText(std::uint32_t value, bool) const override { return hotKeyText(value, modifierNames()); }
    QStringList modifierNames() const override {
        return {QStringLiteral("Ctrl"), QStringLiteral("Shift"), QStringLiteral("Alt"), QStringLiteral("Win")};
    }
    bool available() const override { return true; }

private:
    std::set<std::uint32_t> refused_;
};

constexpr std::uint32_t kCtrlF5 = hot_key_value::kCtrl | 116;
constexpr std::uint32_t kShiftF2 = hot_key_value::kShift | 113;

class HotKeyDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
    void open(std::unique_ptr<HotKeyManager> manager) {
        TCVHotKeyProcs::Host host;
        host.file = dir.filePath(QStringLiteral("HotKeys.hks"));
        host.warn = [this](int id, const QString&) { warnings.push_back(id); };
        procs = std::make_unique<TCVHotKeyProcs>(std::move(manager), std::move(host));
        for (const std::int32_t id : {1, 2, 3, 4, 7, 5, 6})
            procs->registerHotKeyProc(QStringLiteral("Procedure %1").arg(id), id, {});
        dialog = std::make_unique<TfrmHotKeyConfiguration>(
            *procs, nullptr, [this](const QString& text) { notices.push_back(text); });
    }
    template <typename T>
    T* child(const char* name) const {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }
    void select(int row) { dialog->procedureList()->setCurrentRow(row); }

    QTemporaryDir dir;
    std::vector<int> warnings;
    QStringList notices;
    std::unique_ptr<TCVHotKeyProcs> procs;
    std::unique_ptr<TfrmHotKeyConfiguration> dialog;
};

// The dialog lists F1 to F12 and every procedure without key; selecting one shows its key in the
// modifier boxes and the key list; "Hotkey zufügen" binds what the controls say.
TEST_F(HotKeyDialog, BindsTheKeyTheControlsShowToTheSelectedProcedure) {
    open(std::make_unique<ScriptedHotKeyManager>(std::set<std::uint32_t>{kShiftF2}));
    QListWidget* keys = dialog->keyList();
    ASSERT_EQ(keys->count(), 12);
    EXPECT_EQ(keys->item(0)->text(), QStringLiteral("F1"));
    EXPECT_EQ(keys->item(11)->text(), QStringLiteral("F12"));
    ASSERT_EQ(dialog->procedureList()->count(), 7);
    EXPECT_TRUE(dialog->procedureList()->item(0)->text().startsWith(QStringLiteral("Procedure 1, ")));
    EXPECT_FALSE(child<QPushButton>("btnAdd")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("cbCtrl")->isEnabled());

    select(0);
    ASSERT_TRUE(child<QPushButton>("btnAdd")->isEnabled());
    child<QCheckBox>("cbCtrl")->setChecked(true);
    keys->setCurrentRow(4);
    child<QPushButton>("btnAdd")->click();
    EXPECT_EQ(procs->GetHotkey(0), kCtrlF5);
    EXPECT_EQ(dialog->procedureList()->item(0)->text(), QStringLiteral("Procedure 1, Ctrl+F5"));

    // Another procedure shows its own (no) key; selecting the first again shows Ctrl+F5.
    select(1);
    EXPECT_FALSE(child<QCheckBox>("cbCtrl")->isChecked());
    keys->setCurrentRow(0);
    select(0);
    EXPECT_TRUE(child<QCheckBox>("cbCtrl")->isChecked());
    EXPECT_EQ(keys->currentItem()->text(), QStringLiteral("F5"));

    child<QPushButton>("btnDelete")->click();
    EXPECT_EQ(procs->GetHotkey(0), 0u);

    // Without an entry of the key list: 1845 and nothing bound.
    keys->setCurrentRow(-1);
    child<QPushButton>("btnAdd")->click();
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(procs->GetHotkey(0), 0u);
}

// Activation follows the check box; a key the system refuses is drawn red, a registered one not.
TEST_F(HotKeyDialog, ARefusedKeyIsDrawnRedAndClosingSavesTheFile) {
    open(std::make_unique<ScriptedHotKeyManager>(std::set<std::uint32_t>{kShiftF2}));
    procs->SetHotKey(0, kCtrlF5);
    procs->SetHotKey(1, kShiftF2);
    child<QCheckBox>("cbActive")->setChecked(true);
    EXPECT_TRUE(procs->active());
    EXPECT_EQ(procs->GetHotKeyRec(0)->state, 2);
    EXPECT_EQ(procs->GetHotKeyRec(1)->state, 3);

    dialog->resize(460, 360);
    dialog->show();
    dialogs_test::saveScreenshot(dialog.get(), QStringLiteral("hot_key_configuration"));
    QListWidget* list = dialog->procedureList();
    const QImage shot = list->viewport()->grab().toImage();
    const auto hasRed = [&shot](const QRect& line) {
        for (int y = line.top(); y <= line.bottom(); ++y)
            for (int x = line.left() + 21; x < std::min(line.right(), shot.width()); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                    return true;
            }
        return false;
    };
    EXPECT_FALSE(hasRed(list->visualItemRect(list->item(0))));
    EXPECT_TRUE(hasRed(list->visualItemRect(list->item(1))));

    child<QPushButton>("btnClose")->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    QFile saved(dir.filePath(QStringLiteral("HotKeys.hks")));
    EXPECT_EQ(saved.size(), 5502);
}

// Offscreen there is no system-wide grab: every key is refused (state 3) and the dialog says so once
// in a run, not at every opening.
TEST_F(HotKeyDialog, WithoutX11EveryKeyIsRefusedAndTheDialogSaysSoOnce) {
    std::unique_ptr<HotKeyManager> manager = createHotKeyManager();
    EXPECT_FALSE(manager->available());
    open(std::move(manager));
    EXPECT_EQ(notices.size(), 1u);
    procs->SetActive(true);
    procs->SetHotKey(0, kCtrlF5);
    EXPECT_EQ(procs->GetHotKeyRec(0)->state, 3);
    dialog.reset();
    dialog = std::make_unique<TfrmHotKeyConfiguration>(
        *procs, nullptr, [this](const QString& text) { notices.push_back(text); });
    EXPECT_EQ(notices.size(), 1u);
}

TEST(HotKeyText, ModifiersInTheirOrderThenTheKeysName) {
    const QStringList names{QStringLiteral("Strg"), QStringLiteral("Umschalt"), QStringLiteral("Alt"),
                            QStringLiteral("Win")};
    using namespace hot_key_value;
    EXPECT_EQ(hotKeyText(kCtrlF5, names), QStringLiteral("Strg+F5"));
    EXPECT_EQ(hotKeyText(kWin | kAlt | kShift | kCtrl | 123, names), QStringLiteral("Strg+Umschalt+Alt+Win+F12"));
    EXPECT_EQ(hotKeyText(kCtrl | 'Q', names), QStringLiteral("Strg+Q"));
    EXPECT_EQ(hotKeyText(kCtrl | 0x07, names), QString());
}

}  // namespace
}  // namespace mainwindow::ui
