/*
 * Builds a dialog that pairs one °C line with one %H line and hands their names to a handler that
 * creates a derived humidity formula. Whenever the checked lines, their destination list or the
 * handler change, enableButtons searches for the pair through FindLines and switches the button
 * panel. A click runs Create, which searches again before it calls the handler. No formula is
 * worked out here: without a handler the panel stays disabled.
 */
#include "measuring/ui/formula/sonder_formeln.h"

#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "measuring/list/multi_line.h"
#include "measuring/ui/lineselect/line_select_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

VRG_REGISTER_FORM("measuring", measuring::formula::ui::TfrmSonderFormeln)

namespace measuring::formula::ui {

namespace {

constexpr std::int32_t kUnitText = 0x08;

// The texts with "³", "°" or "ä" are UTF-8 and go through fromUtf8; button holds a plain ASCII
// object name.
struct Quantity {
    const char* button;
    const char* caption;
    const char* name;
    const char* description;
};
// The position in this table is the kind that reaches the handler and the index into buttons_.
// Clicking the third button passes kind 2 with the name "Taupunkt", so a new order here would
// change what the handler receives.
constexpr std::array<Quantity, 3> kQuantities{{
    {"AbsHumBtn", "Absolute Feuchte (g/m³)", "AbsHum", "Absolute Feuchte in g/m³"},
    {"AbsHumKGBtn", "Mischungsverhältnis (g/kg)", "AbsHumKG", "Absolute Feuchte in g/Kg"},
    {"TaupunktBtn", "Taupunkttemperatur (°C)", "Taupunkt", "Taupunkt in °C"},
}};

}  // namespace

TfrmSonderFormeln::TfrmSonderFormeln(QWidget* parent) : TfrmSonderFormeln(list::MultiLine(), parent) {}

TfrmSonderFormeln::TfrmSonderFormeln(const list::tMultiLine& lines, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSonderFormeln"));
    setWindowTitle(QStringLiteral("Feuchte-Formeln erstellen"));
    setModal(true);
    lines.FillLineListWithActive(sources_);

    list_ = new lineselect::TVNLineSelectList(this);
    list_->setObjectName(QStringLiteral("VNLineSelectList1"));
    list_->SetOnGetText([](int id, const QString& name) { return foundation::text::GetText(id, name); });
    // Only device channels, and never a third checked line.
    list_->OnFilter = [](lineselect::TVNLineSelectList&, line::TDLine& line) { return line.getKanalNumber() >= 0; };
    // With one line checked the count is 1 and a second is let in; at 2 the answer is no. This
    // matches the exact size that FindLines demands.
    list_->OnCouldCheckIt = [](lineselect::TVNLineSelectList& sender, line::TDLine&) {
        return sender.GetCheckCount() < 2;
    };
    list_->DestChanged = [this](lineselect::TVNLineSelectList&) { enableButtons(); };
    list_->SetFilter(QStringLiteral("°C;%H"));
    list_->SetSourceLineList(&sources_);

    panel_ = new QWidget;
    panel_->setObjectName(QStringLiteral("Panel1"));
    auto* panelLayout = new QHBoxLayout(panel_);
    auto* label = new QLabel(QStringLiteral("Formel erstellen:"));
    label->setObjectName(QStringLiteral("Label1"));
    panelLayout->addWidget(label);
    for (std::size_t kind = 0; kind < kQuantities.size(); ++kind) {
        auto* b = new QPushButton(QString::fromUtf8(kQuantities[kind].caption));
        b->setObjectName(QString::fromLatin1(kQuantities[kind].button));
        // Push buttons in a dialog are auto-default, so a focused one would take the Enter key.
        // Switching that off leaves Enter to the close button.
        b->setAutoDefault(false);
        // kind is captured by value, so each button keeps its own index after the loop has moved
        // on.
        connect(b, &QPushButton::clicked, this, [this, kind] { Create(static_cast<int>(kind)); });
        panelLayout->addWidget(b);
        buttons_.push_back(b);
    }
    auto* close = new QPushButton(QStringLiteral("Schliessen"));
    close->setObjectName(QStringLiteral("CloseBtn"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(panel_);
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(bottom);
    resize(640, 360);

    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmSonderFormeln"));
    wizard->Loaded();
    // No handler is set yet, so the panel starts disabled.
    enableButtons();
}

void TfrmSonderFormeln::SetLineList(lineselect::LineList* list) {
    list_->SetDestLineList(list);
    enableButtons();
}

void TfrmSonderFormeln::SetCreateFormulas(CreateFormulas handler) {
    create_ = std::move(handler);
    enableButtons();
}

void TfrmSonderFormeln::FindLines() {
    // Cleared first, so that an early return leaves no pair from an earlier search behind.
    temperature_ = nullptr;
    humidity_ = nullptr;
    const lineselect::LineList* checked = list_->model()->workingList();
    if (checked == nullptr || checked->size() != 2) {
        return;
    }
    for (line::TDLine* line : *checked) {
        const QString unit = line->getErstelletext(kUnitText);
        // The order of the two lines does not matter, but each unit counts once. With two °C lines
        // the second finds temperature_ taken and is no %H line, so humidity_ stays null and
        // nothing can be created.
        if (temperature_ == nullptr && unit == QStringLiteral("°C")) {
            temperature_ = line;
        } else if (humidity_ == nullptr && unit == QStringLiteral("%H")) {
            humidity_ = line;
        }
    }
}

void TfrmSonderFormeln::enableButtons() {
    FindLines();
    // Disabling the panel disables all three quantity buttons at once; the close button lies
    // outside it and stays usable.
    panel_->setEnabled(create_ && temperature_ != nullptr && humidity_ != nullptr);
}

void TfrmSonderFormeln::Create(int kind) {
    FindLines();
    // Create is public and can be called without a button, so it checks everything itself: a kind
    // of -1 or 3 returns without a call.
    if (!create_ || temperature_ == nullptr || humidity_ == nullptr || kind < 0 ||
        kind >= static_cast<int>(kQuantities.size())) {
        return;
    }
    const Quantity& q = kQuantities[static_cast<std::size_t>(kind)];
    create_(humidity_->getFormelNameForVarTab(), temperature_->getFormelNameForVarTab(),
            QString::fromUtf8(q.description), QString::fromUtf8(q.name), kind);
}

}  // namespace measuring::formula::ui
