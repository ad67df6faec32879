/*
 * Replaces the captions, hints and list items of a form with texts from the host's translate
 * callback. The recorder here plays the host: it notes the keys asked in g_asked and answers from
 * g_texts, two globals that the fixture clears before each test. A test fills the table, builds a
 * Form and runs the wizard on it, then looks at the widgets and the recorded keys.
 */
#include "plugins/common/ui/dll_language_wizard.h"

#include "plugins/common/plugin_state.h"
#include "plugins/common/ui/plugin_ui_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace plugins::common::ui {
namespace {

QApplication& app() {
    return plugins::testing::pluginUiApp();
}

// The host's callback as a recorder: every key asked, answers from a table (Windows-1252 bytes).
std::vector<std::string> g_asked;
std::map<std::string, std::string> g_texts;

// The terminator goes after up to maxLength bytes, so dest must have room for maxLength + 1. A key
// without an entry is answered with kNoStrRes, the marker for "no text".
void recordingTranslate(int32_t maxLength, char* dest, const char* key) {
    g_asked.emplace_back(key);
    const auto it = g_texts.find(key);
    const std::string text = it != g_texts.end() ? it->second : std::string(kNoStrRes);
    const auto n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(maxLength));
    std::memcpy(dest, text.data(), n);
    dest[n] = '\0';
}

// Made before any widget of a form.
struct WithApplication {
    // A base is built before the members of the derived class, so the application exists when Form
    // makes its dialog; Qt aborts on a widget made without one.
    WithApplication() { app(); }
};

struct Form : WithApplication {
    QDialog dialog;
    QPushButton* ok = new QPushButton("OK", &dialog);
    QLabel* label = new QLabel("Empfänger", &dialog);
    QComboBox* protocol = new QComboBox(&dialog);
    QPlainTextEdit* memo = new QPlainTextEdit(&dialog);
    // The object names matter, since each key starts with one: "OkBtn" + "TButton" +
    // "TfrmSMSConfig".
    Form() {
        dialog.setObjectName("frmSMSConfig");
        dialog.setWindowTitle("SMS");
        ok->setObjectName("OkBtn");
        ok->setToolTip("Speichern");
        label->setObjectName("Label1");
        protocol->setObjectName("cbProtocol");
        protocol->addItems({"TAP", "UCP", "X"});
        memo->setObjectName("Memo1");
        memo->setPlainText("erste\nzweite");
    }
};

class DllLanguageWizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_asked.clear();
        g_texts.clear();
        setTranslateCallback(&recordingTranslate);
    }
    void TearDown() override { setTranslateCallback(nullptr); }
};

TEST_F(DllLanguageWizardTest, AsksKeyClassAndFormClassAndKeepsCaptionsWithoutAText) {
    // For the form itself the control class and the form class are the same, so the name appears
    // twice after the object name.
    g_texts["frmSMSConfigTfrmSMSConfigTfrmSMSConfig"] = "SMS-Konfiguration";
    // 0xDC is "Ü" in Windows-1252. The literal is split because "b" and "e" are hex digits and
    // would be read as part of the escape.
    g_texts["OkBtnTButtonTfrmSMSConfig"] =
        "\xDC"
        "bernehmen";
    g_texts["cbProtocolItem0TComboBoxTfrmSMSConfig"] = "TAP";
    g_texts["cbProtocolItem1TComboBoxTfrmSMSConfig"] = "UCP";
    Form f;
    auto* wizard = new TDllLanguageWizard(&f.dialog, "TfrmSMSConfig");
    wizard->Loaded();

    EXPECT_EQ(f.dialog.windowTitle(), "SMS-Konfiguration");
    EXPECT_EQ(f.ok->text(), QString::fromUtf8("Übernehmen"));
    EXPECT_EQ(f.ok->toolTip(), "Speichern");  // "No StrRes found" keeps it
    EXPECT_EQ(f.label->text(), QString::fromUtf8("Empfänger"));
    // An item without a text is emptied; empty items at the end go.
    ASSERT_EQ(f.protocol->count(), 2);
    EXPECT_EQ(f.protocol->itemText(1), "UCP");
    // Neither of the two memo lines has a text, so both are emptied and dropped.
    EXPECT_TRUE(f.memo->toPlainText().isEmpty());

    // "Hint" or "Item" with the index stands between object name and class.
    for (const char* key :
         {"frmSMSConfigHintTfrmSMSConfigTfrmSMSConfig", "frmSMSConfigTfrmSMSConfigTfrmSMSConfig",
          "OkBtnHintTButtonTfrmSMSConfig", "OkBtnTButtonTfrmSMSConfig", "Label1TLabelTfrmSMSConfig",
          "cbProtocolItem2TComboBoxTfrmSMSConfig", "Memo1Item0TMemoTfrmSMSConfig",
          "Memo1Item1TMemoTfrmSMSConfig"}) {
        EXPECT_NE(std::find(g_asked.begin(), g_asked.end(), key), g_asked.end()) << key;
    }
}

TEST_F(DllLanguageWizardTest, WithoutACallbackCaptionsStayAndListsEmpty) {
    setTranslateCallback(nullptr);
    Form f;
    auto* wizard = new TDllLanguageWizard(&f.dialog, "TfrmSMSConfig");
    EXPECT_EQ(wizard->Doread("OkBtn", "TButton"), kNoStrRes);
    wizard->Loaded();
    EXPECT_EQ(f.dialog.windowTitle(), "SMS");
    EXPECT_EQ(f.ok->text(), "OK");
    // Unlike a caption, an item without a text is not kept, so all three go.
    EXPECT_EQ(f.protocol->count(), 0);
    EXPECT_TRUE(g_asked.empty());
}

TEST_F(DllLanguageWizardTest, AKeyIsCutTo255Characters) {
    Form f;
    TDllLanguageWizard wizard(&f.dialog, "TfrmSMSConfig");
    // The cut applies to the whole key, so the class names after the 300 characters are lost as
    // well.
    wizard.Doread(QString(300, QLatin1Char('k')), "TButton");
    ASSERT_EQ(g_asked.size(), 1u);
    EXPECT_EQ(g_asked[0], std::string(255, 'k'));
}

}  // namespace
}  // namespace plugins::common::ui
