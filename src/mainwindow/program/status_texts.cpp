/*
 * Builds the main window's texts from the values passed in and keeps the progress state between
 * calls. The caption and the name check share one catalogue text as placeholder, so they agree on
 * what counts as unnamed. The meter must be installed before it reports, and it then compares each
 * percentage with the last one it handed out.
 */
#include "mainwindow/program/status_texts.h"

#include "foundation/text/lang.h"
#include "foundation/text/write_failure.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace mainwindow {

namespace {
QString noNameText() {
    return foundation::text::GetText(1001, QStringLiteral("StResKeinName"));
}
}  // namespace

bool documentHasName(const QString& name) {
    return !name.isEmpty() && name != noNameText();
}

QString mainCaption(const QString& currentDocument, bool needToSave) {
    QString name = QFileInfo(currentDocument).fileName();
    if (name.isEmpty() && needToSave)
        name = noNameText();
    const QString caption = foundation::text::GetText(1002, QStringLiteral("frmMainTfrmMainTfrmMain"));
    if (name.isEmpty())
        return caption;
    return caption + QStringLiteral(" - ") + name + (needToSave ? QStringLiteral("*") : QString());
}

QString userPanelText(const QString& user, int role) {
    // A role above 2 also gets no suffix: role 2 gives ", 3", role 3 the bare name.
    if (user.isEmpty() || role < 0 || role > 2)
        return user;
    return user + QStringLiteral(", ") + QString::number(role + 1);
}

int progressPercent(std::int32_t position, std::int32_t maximum) {
    if (maximum <= 0)
        return 100;
    const std::int32_t capped = std::min(position, maximum);
    // Halves go to the even number in the default rounding mode: 1 of 8 is 12.5 and gives 12, 3 of
    // 8 is 37.5 and gives 38.
    return static_cast<int>(std::nearbyint(100.0 * capped / maximum));
}

bool ProgressMeter::install(std::int32_t maximum) {
    if (shown_)
        return false;
    shown_ = true;
    maximum_ = maximum;
    // A first position that works out at 0 percent therefore reports nothing.
    percent_ = 0;
    return true;
}

std::optional<int> ProgressMeter::progress(std::int32_t position) {
    if (!shown_)
        return std::nullopt;
    const int p = progressPercent(position, maximum_);
    if (p == percent_)
        return std::nullopt;
    percent_ = p;
    return p;
}

QString refusedSettingsText(const QString& file, const QString& reason) {
    namespace ft = foundation::text;
    const QString shown = QDir::toNativeSeparators(file);
    // A full or failing disk is no read-only file: the notice says what keeps the settings from the disk.
    switch (ft::writeFailureOf(reason)) {
        case ft::WriteFailure::NoRoom:
        case ft::WriteFailure::DiskError:
            // One arg() call fills all the places in a single pass, so a "%2" within the path
            // stays as it is.
            return ft::GetText(0, QStringLiteral("StResSettingsNotWritten"))
                .arg(shown, ft::writeFailureReason(reason), ft::writeFailureAdvice(reason));
        case ft::WriteFailure::ReadOnly:
        case ft::WriteFailure::Denied:
        case ft::WriteFailure::Other:
            break;
    }
    return ft::GetText(0, QStringLiteral("StResSettingsReadOnly")).arg(shown);
}

}  // namespace mainwindow
