/*
 * Prepares the device documentation and runs it from title dialog to preview.
 * runDeviceDocumentation swaps the report network into the caller's slot, asks for the title,
 * writes the header picture to a temporary folder and passes everything to
 * prepareDocumentationReport. That function builds and translates the layout, then binds its data
 * sets to one shared cursor. While the report is prepared, callbacks supply the values at the
 * cursor's position and decide which bands appear.
 */
#include "logger/tables/ui/device_documentation_report.h"

#include "logger/images/sensor_list.h"
#include "logger/services.h"
#include "logger/setup/unit_table.h"
#include "logger/tables/device_documentation.h"
#include "logger/tables/ixon_array.h"
#include "logger/tables/ui/documentation_layout.h"
#include "logger/tables/ui/ixon_report_dialog.h"
#include "reports/print/form/form_translation.h"
#include "reports/print/ui/form_output.h"
#include "reports/print/ui/form_registration.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <map>

namespace logger::tables::ui {

namespace {

using reports::print::form::BandBeginEvent;
using reports::print::form::FormBand;
using reports::print::form::FormReport;

// The header picture of every page: the form's name on a dark band.
QString writeHeaderPicture(const QTemporaryDir& folder) {
    // The same 1900 x 200 proportions as the picture box in the layout's page header, so the
    // picture is not distorted.
    QImage image(1900, 200, QImage::Format_RGB32);
    image.fill(QColor(0x1f, 0x3a, 0x5f));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(90);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect().adjusted(40, 0, -40, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("Corvada"));
    painter.end();
    const QString file = folder.filePath(QStringLiteral("header.png"));
    // An empty name reports a failed save; the layout then leaves the picture out and the report
    // still runs.
    return image.save(file) ? file : QString();
}

// Links the parent to its first visible child, and each visible child to the next visible one, so
// that a hidden child never cuts the chain short.
void linkVisibleChildren(FormReport& report, FormBand& parent, const QStringList& children,
                         const images::TIxon200* image) {
    // With children A, B and C and B hidden, the parent links to A and A to C.
    FormBand* last = &parent;
    // The bands still carry the links made for the previous device or channel. Clearing the link
    // of the last band reached ends the chain there, also when no child is visible.
    last->child.clear();
    for (const QString& name : children) {
        FormBand* band = report.band(name);
        // The result is optional, and only an explicit false hides a band. A band without a rule
        // compares unequal to false and stays in the chain; a plain negation would test for a
        // missing rule instead.
        if (!band || documentationBandVisible(name, image) == false)
            continue;
        last->child = name;
        last = band;
        last->child.clear();
    }
}

// The operating-mode label and value of the device band: the memo "[Betriebsmodus]" and the label
// before it. Hidden by emptying them; their texts are kept to show them again.
class OperatingModeMemos {
public:
    // Starts at 1 because the label is taken from the object before the value, the order in which
    // the layout's pairs() adds them. Without such a memo both vectors stay empty and show() does
    // nothing. It is built after the texts are loaded, so the label kept is the translated one.
    explicit OperatingModeMemos(FormBand& device) {
        for (std::size_t i = 1; i < device.objects.size(); ++i) {
            if (device.objects[i].text() == QLatin1String("[Betriebsmodus]")) {
                memos_ = {&device.objects[i - 1], &device.objects[i]};
                texts_ = {memos_[0]->text(), memos_[1]->text()};
            }
        }
    }
    void show(bool on) {
        for (std::size_t i = 0; i < memos_.size(); ++i)
            memos_[i]->setText(on ? texts_[i] : QString());
    }

private:
    // Not owned: they point into the band's objects, so no object may be added to that band while
    // this helper is in use.
    std::vector<reports::print::form::FormObject*> memos_;
    std::vector<QString> texts_;
};

}  // namespace

reports::print::form::PreparedReport prepareDocumentationReport(const tIxonArray& network,
                                                                const DocumentationSources& sources,
                                                                const QString& headerPicture) {
    const std::unique_ptr<FormReport> report = makeDocumentationLayout(headerPicture);
    // The name under which the layout is registered at the end, so both refer to the same texts.
    reports::print::form::TFReportIterator texts(QStringLiteral("TfrmSystem"));
    texts.SetReport(report.get());
    texts.SetUseBlankAsCaption(false);
    texts.Loaded();

    // The cursor wants a shared pointer, but the caller keeps ownership: the empty deleter frees
    // nothing. The network must live until this function returns.
    DocumentationCursor cursor(std::shared_ptr<const tIxonArray>(&network, [](const tIxonArray*) {}));
    bool titleDone = false;
    // A data set of exactly one row, which prints the title band once: first clears the flag, next
    // sets it, and the end test returns it.
    report->dataSets[QStringLiteral("frdsTitlePage")] = {[&] { titleDone = false; }, [&] { titleDone = true; },
                                                         [&] { titleDone = false; }, [&] { return titleDone; }};
    report->dataSets[QStringLiteral("frdsIxonAllg")] = {[&] { cursor.FirstDevice(); }, [&] { cursor.NextDevice(); },
                                                        [&] { cursor.PriorDevice(); },
                                                        [&] { return cursor.DevicesEnd(); }};
    report->dataSets[QStringLiteral("frdsIxonKanal")] = {
        [&] { cursor.FirstChannel(); }, [&] { cursor.NextChannel(); }, [&] { cursor.PriorChannel(); },
        [&] { return cursor.ChannelsEnd(); }};
    report->OnGetValue = [&](const QString& name) {
        return documentationValue(name, cursor.currentImage(), cursor.channelIndex(), sources);
    };
    // Dereferenced without a check, so the layout has to keep bands with these two names.
    FormBand& device = *report->band(QStringLiteral("MasterData1"));
    FormBand& channel = *report->band(QStringLiteral("DetailData1"));
    OperatingModeMemos operatingMode(device);
    report->OnBeginBand = [&](BandBeginEvent& event) {
        const images::TIxon200* image = cursor.currentImage();
        const QString& name = event.band.name;
        if (name == device.name) {
            // Every device opens a page of its own, as does the closing page.
            event.newPage = true;
            if (const auto shown = documentationBandVisible(QStringLiteral("Betriebsmodus"), image))
                operatingMode.show(*shown);
            // Relinked at the start of each device band, since the visible children depend on the
            // device the cursor is on.
            linkVisibleChildren(*report, device, kDeviceChildren, image);
        } else if (name == channel.name) {
            linkVisibleChildren(*report, channel, kChannelChildren, image);
        } else if (name == QLatin1String("ReportSummary1")) {
            event.newPage = true;
        } else if (const auto shown = documentationBandVisible(name, image)) {
            event.visible = *shown;
        }
    };
    // The callbacks hold references to the cursor, the flag and the memo helper, all local here,
    // so preparation has to finish before this function returns.
    return reports::print::form::PrepareReport(*report);
}

void runDeviceDocumentation(std::shared_ptr<tIxonArray>& network, QWidget* parent,
                            const DocumentationRunSteps& steps) {
    if (!network)
        return;
    std::shared_ptr<tIxonArray> report = makeReportNetwork(*network);
    if (report->GetCount() == 0)
        return;
    // The report network stands in for the table's network until the run ends, however it ends.
    struct StandIn {
        // Refers to the caller's own slot, which must outlive the run. The exchange below puts the
        // report network there and keeps the previous one in own for the destructor to move back.
        std::shared_ptr<tIxonArray>& slot;
        std::shared_ptr<tIxonArray> own;
        ~StandIn() { slot = std::move(own); }
    } standIn{network, std::exchange(network, report)};
    // Drops this function's extra reference; from here the slot holds the report network, and
    // swapping back releases it.
    report.reset();

    // The default dialog runs its own event loop, and code that reads the slot from there sees the
    // report network.
    const bool ok = steps.askTitle ? steps.askTitle(parent) : [parent] {
        TfrmIxonReport dialog(parent);
        return dialog.exec() == QDialog::Accepted;
    }();
    if (!ok)
        return;
    // Declared before the prepared report and thus destroyed after it: the folder with the header
    // picture still exists while the preview is open.
    const QTemporaryDir pictures;
    const DocumentationSources sources{loadDocumentationTitle(), images::IxonSensoren(), setup::Einheit(),
                                       loggerServices().lineList};
    const auto prepared = prepareDocumentationReport(*network, sources, writeHeaderPicture(pictures));
    if (steps.show)
        steps.show(prepared);
    else
        reports::print::PreviewReport(prepared, QStringLiteral("Ixon-Protokoll"), parent);
}

}  // namespace logger::tables::ui

// Registers the layout without a header picture, as the factory passes no file name.
VRG_REGISTER_FORM_REPORT("tables", "TfrmSystem", [] { return logger::tables::ui::makeDocumentationLayout(); })
