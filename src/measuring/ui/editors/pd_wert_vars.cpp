/*
 * Builds the modal dialog that collects the inputs of a PPD value: three typed numbers and four
 * measuring lines picked from lists. The constructor fills each list from the given line list and
 * keeps a line's handle behind its text. Once the user has finished, getVars turns the fields into
 * a TPdParams, with markers for unreadable numbers and unchosen lines.
 */
#include "measuring/ui/editors/pd_wert_vars.h"

#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/time/markers.h"
#include "measuring/line/dline.h"
#include "measuring/list/multi_line.h"
#include "measuring/ui/editors/editor_widgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

VRG_REGISTER_FORM("measuring", measuring::editors::TfrmPdWertVars)

namespace measuring::editors {

namespace {

constexpr int kNoLine = -1;
// Device and channel with the description (or sensor text).
constexpr std::int32_t kChoiceTextMask = 0x1003;

double numberOf(const QString& text) {
    bool ok = false;
    const double value = QString(text).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? value : foundation::time::kNoValue;
}

std::int32_t handleOf(const QComboBox* box) {
    return box->currentIndex() < 0 ? kNoLine : box->currentData().toInt();
}

}  // namespace

TfrmPdWertVars::TfrmPdWertVars(QWidget* parent) : TfrmPdWertVars(parent, list::MultiLine()) {}

TfrmPdWertVars::TfrmPdWertVars(QWidget* parent, const list::tMultiLine& lines) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPdWertVars"));
    setWindowTitle(QStringLiteral("PPD-Wert"));
    setModal(true);

    // The positions in these arrays are tied to getVars: number 0 is read there as clothing and
    // choice 3 as humidity. A new order here needs the same order there.
    const char* numberNames[] = {"EditClo", "EditMet", "EditWork"};
    const char* numberCaptions[] = {"Bekleidung (clo):", "Aktivität (met):", "Äußere Arbeit (met):"};
    const char* choiceNames[] = {"CBLuftTemp", "CBStrahlTemp", "CBLuftGeschw", "CBFeuchte"};
    const char* choiceCaptions[] = {
        "Lufttemperatur:", "Strahlungstemperatur:", "Luftgeschwindigkeit:", "Relative Luftfeuchte:"};
    auto* form = new QFormLayout;
    for (int i = 0; i < 3; ++i) {
        numbers_[i] = new QLineEdit;
        numbers_[i]->setObjectName(QString::fromLatin1(numberNames[i]));
        auto* caption = new QLabel(QString::fromUtf8(numberCaptions[i]));
        caption->setObjectName(QStringLiteral("LabelZahl%1").arg(i + 1));
        form->addRow(caption, numbers_[i]);
    }
    for (int i = 0; i < 4; ++i) {
        choices_[i] = new QComboBox;
        choices_[i]->setObjectName(QString::fromLatin1(choiceNames[i]));
        choices_[i]->setMinimumWidth(260);
        lines.OpcEnumerateLines([box = choices_[i]](line::TDLine& line) {
            box->addItem(line.getErstelletext(kChoiceTextMask), line.identity().LineHandle.load());
        });
        // QComboBox selects the first item added to an empty box by itself. Going back to -1 makes
        // a line count as chosen only after the user picks it; until then handleOf returns
        // kNoLine.
        choices_[i]->setCurrentIndex(-1);
        auto* caption = new QLabel(QString::fromUtf8(choiceCaptions[i]));
        caption->setObjectName(QStringLiteral("LabelLinie%1").arg(i + 1));
        form->addRow(caption, choices_[i]);
    }

    layOutWithOkCancel(this, form);

    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmPdWertVars"));
    wizard->Loaded();
}

void TfrmPdWertVars::getVars(line::TPdParams& params) const {
    params.clothing = numberOf(numbers_[0]->text());
    params.metabolicRate = numberOf(numbers_[1]->text());
    params.externalWork = numberOf(numbers_[2]->text());
    params.airTemperatureLine = handleOf(choices_[0]);
    params.radiantTemperatureLine = handleOf(choices_[1]);
    params.airVelocityLine = handleOf(choices_[2]);
    params.humidityLine = handleOf(choices_[3]);
}

}  // namespace measuring::editors
