/*
 * Builds the modal dialog, fills its list once during construction and runs the clearing. The
 * entries come from the system tables and the lines delivered by the parts, and each list row
 * carries the index of its entry. Both clearing buttons end in clear(), which collects entries,
 * asks, locks the panel while the memories are cleared and then reports. The parts are handed in,
 * so the same dialog runs on the program's objects or on substitutes.
 */
#include "devconfig/ui/channel_memory_dialog.h"

#include "foundation/controls/named_widget.h"
#include "foundation/dialogs/fm_od_list_view.h"
#include "foundation/dialogs/help_topic.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/settings/ui/form_position.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/time/delay_ticks.h"
#include "logger/tables/network_services.h"
#include "logger/tables/systemtabelle.h"
#include "measuring/list/multi_line.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <exception>

namespace devconfig::ui {

using foundation::controls::named;

namespace {

constexpr std::int32_t kChannelMemoryHelpContext = 1250;
const QString kPositionSection = QStringLiteral("IXONDELKANMEM");

}  // namespace

ChannelMemoryParts programChannelMemoryParts() {
    ChannelMemoryParts parts;
    parts.tables = &logger::tables::SystemTables();
    parts.engine = &logger::tables::networkEngine();
    // The line list is read when this function is called, not when the parts are put together, so
    // the dialog sees the lines present at its construction.
    parts.lines = [] {
        std::vector<measuring::line::TDLineView> views;
        for (const measuring::list::LinePtr& line : measuring::list::MultiLine().snapshot())
            views.emplace_back(*line);
        return views;
    };
    parts.steps.delayTicks = foundation::time::DelayTicks;
    return parts;
}

TfrmKanalSpeicherLoeschen::TfrmKanalSpeicherLoeschen(ChannelMemoryParts parts, QWidget* parent)
    : QDialog(parent), parts_(std::move(parts)) {
    setObjectName(QStringLiteral("frmKanalSpeicherLoeschen"));
    setWindowTitle(QStringLiteral("Kanalspeicher löschen"));
    auto* top = new QVBoxLayout(this);
    panel_ = named(new QWidget(this), "Panel1");
    auto* inner = new QVBoxLayout(panel_);
    inner->setContentsMargins(0, 0, 0, 0);
    list_ = named(new foundation::dialogs::TFMODListView(panel_), "All_Lines");
    list_->SetOptions(foundation::controls::opt(foundation::controls::TODListViewOption::loMultiSelect));
    for (const char* column : {"Kanal", "Sensor", "Einheit", "Beschreibung", "CAN-ID"})
        list_->Columns().Add(QString::fromUtf8(column));
    list_->Loaded();
    inner->addWidget(list_, 1);
    auto* bar = new QHBoxLayout;
    run_ = named(new QPushButton(QStringLiteral("Ausführen"), panel_), "Button2");
    auto* all = named(new QPushButton(QStringLiteral("Alle Kanäle"), panel_), "Button3");
    auto* close = named(new QPushButton(QStringLiteral("Schliessen"), panel_), "Button1");
    auto* help = named(new QPushButton(QStringLiteral("Hilfe"), panel_), "Button4");
    for (QPushButton* b : {run_, all, close, help})
        bar->addWidget(b);
    inner->addLayout(bar);
    top->addWidget(panel_);
    connect(run_, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(all, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this,
            [] { foundation::dialogs::ShowHelpTopic(kChannelMemoryHelpContext); });
    list_->OnClick = [this](auto&) { All_LinesClick(); };
    list_->OnKeyDown = [this](auto&, int, Qt::KeyboardModifiers) { All_LinesClick(); };
    resize(560, 320);
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmKanalSpeicherLoeschen"));
    wizard->Loaded();

    // `FormCreate`
    if (parts_.tables && parts_.lines)
        entries_ = channelMemoryEntries(*parts_.tables, parts_.lines());
    // The row's object is its index in entries_, which clear() uses to get back from a row to its
    // entry. The order and size of entries_ must therefore stay as they are once the rows exist.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        list_->Items().Add(entries_[i].text, i);
    foundation::settings::ReadFormPosition(this, kPositionSection, true, false);
    // Called by hand because no click has happened yet; it brings the run button in line with the
    // selection from the start.
    All_LinesClick();
}

TfrmKanalSpeicherLoeschen::~TfrmKanalSpeicherLoeschen() {
    // Destructors are noexcept by default, so an exception leaving this one would end the program.
    try {
        foundation::settings::WriteFormPosition(this, kPositionSection);
    } catch (const std::exception&) {
        // a settings file that cannot be written keeps the old position
    }
}

void TfrmKanalSpeicherLoeschen::All_LinesClick() {
    // While a clearing runs the panel is disabled and the button is left alone; the scope guard in
    // clear() enables the panel first and then calls this to catch up.
    if (panel_->isEnabled())
        run_->setEnabled(list_->SelectedCount() > 0);
}

void TfrmKanalSpeicherLoeschen::Button2Click() {
    clear(true);
}

void TfrmKanalSpeicherLoeschen::Button3Click() {
    clear(false);
}

void TfrmKanalSpeicherLoeschen::clear(bool selectedOnly) {
    if (!parts_.tables || !parts_.engine)
        return;
    // Holds copies of the entries, so the question, the clearing and the report all speak of the
    // same channels, even if the selection changes in between.
    std::vector<ChannelMemoryEntry> chosen;
    for (int row = 0; row < list_->Items().Count(); ++row)
        if (!selectedOnly || list_->Selected(row))
            chosen.push_back(entries_[list_->Items().Objects(row)]);
    if (chosen.empty())
        return;
    // The stored data of the channels are lost for good: the user confirms first, and learns after
    // the clearing which memories were cleared and which were not.
    namespace fd = foundation::dialogs;
    // Any answer other than Yes leaves before the engine or the panel is touched.
    if (fd::ShowMessageBox(clearingQuestion(chosen), fd::mt::Confirmation, fd::mb::Yes | fd::mb::No, false, 0) !=
        fd::mr::Yes)
        return;
    ClearingOutcome outcome;
    {
        panel_->setEnabled(false);
        // Runs at the end of this inner block, also when the clearing throws. The block ends
        // before the report appears, so the panel is usable again by then.
        const auto enableAgain = qScopeGuard([this] {
            panel_->setEnabled(true);
            All_LinesClick();
        });
        outcome = clearChannelMemories(*parts_.tables, *parts_.engine, chosen, parts_.steps);
    }
    // Compares counts only: with 3 channels chosen and 2 cleared the report comes as a warning,
    // with 3 of 3 as information.
    const bool allCleared = outcome.cleared.size() == chosen.size();
    fd::ShowMessageBox(clearingReport(chosen, outcome), allCleared ? fd::mt::Information : fd::mt::Warning,
                       fd::mb::OK, false, 0);
}

void showChannelMemoryClearing(ChannelMemoryParts parts, QWidget* parent) {
    // The dialog lives on the stack and exec() blocks until it is closed; its destructor then
    // saves the position before this function returns.
    TfrmKanalSpeicherLoeschen dialog(std::move(parts), parent);
    dialog.exec();
}

}  // namespace devconfig::ui
