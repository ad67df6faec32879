#include "reports/print/auto_auswertung.h"

#include "foundation/settings/ini.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folder.h"
#include "foundation/time/time_scale.h"

#include <algorithm>
#include <limits>

namespace reports::print {
namespace {

const QString kSection = QStringLiteral("AUTODOCUMENTATION");

std::unique_ptr<tAutoAuswertung>& current() {
    static std::unique_ptr<tAutoAuswertung> settings;
    return settings;
}

bool pagesPossible(std::int32_t start, std::int32_t end, std::int32_t step) {
    using foundation::time::kInvalidTime;
    return step >= kMinEvaluationTime && start != kInvalidTime && end != kInvalidTime && start < end;
}

}  // namespace

tAutoAuswertung::tAutoAuswertung()
    : startTime(foundation::time::kInvalidTime),
      endTime(foundation::time::kInvalidTime),
      evaluationTime(foundation::time::kInvalidTime) {}

tAutoAuswertung* AutoAuswertung() {
    return current().get();
}

void setAutoAuswertung(std::unique_ptr<tAutoAuswertung> settings) {
    current() = std::move(settings);
}

void freeAutoAuswertung() {
    current().reset();
}

AutoDocumentationSettings readAutoDocumentation() {
    const foundation::settings::IniSnapshot ini(foundation::settings::returnIniFile());
    AutoDocumentationSettings s;
    s.delta = ini.readLongInt(kSection, QStringLiteral("Delta"), s.delta);
    s.asPreview = ini.readBoolean(kSection, QStringLiteral("AsPreview"), s.asPreview);
    s.all = ini.readBoolean(kSection, QStringLiteral("All"), s.all);
    s.withOverview = ini.readBoolean(kSection, QStringLiteral("WithOverView"), s.withOverview);
    s.withLegend = ini.readBoolean(kSection, QStringLiteral("WithLegende"), s.withLegend);
    s.autoYScale = ini.readBoolean(kSection, QStringLiteral("AutoYScale"), s.autoYScale);
    return s;
}

void writeAutoDocumentation(const AutoDocumentationSettings& s) {
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    foundation::settings::IniFile(foundation::settings::returnIniFile())
        .update([&](foundation::settings::IniDocument& doc) {
            doc.setValue(kSection, QStringLiteral("Delta"), QString::number(s.delta));
            doc.setValue(kSection, QStringLiteral("AsPreview"), flag(s.asPreview));
            doc.setValue(kSection, QStringLiteral("All"), flag(s.all));
            doc.setValue(kSection, QStringLiteral("WithOverView"), flag(s.withOverview));
            doc.setValue(kSection, QStringLiteral("WithLegende"), flag(s.withLegend));
            doc.setValue(kSection, QStringLiteral("AutoYScale"), flag(s.autoYScale));
        });
}

std::int64_t forEachEvaluationPage(std::int32_t start, std::int32_t end, std::int32_t step,
                                   const std::function<bool(const EvaluationPage&)>& visit) {
    if (!pagesPossible(start, end, step)) {
        return 0;
    }
    constexpr std::int64_t kScaleEnd = std::numeric_limits<std::int32_t>::max();
    std::int64_t visited = 0;
    for (std::int64_t from = start; from < end; from += step) {
        const EvaluationPage page{static_cast<std::int32_t>(from),
                                  static_cast<std::int32_t>(std::min(from + step, kScaleEnd))};
        ++visited;
        if (!visit(page)) {
            break;
        }
    }
    return visited;
}

std::int32_t evaluationPageCount(std::int32_t start, std::int32_t end, std::int32_t step) {
    if (!pagesPossible(start, end, step)) {
        return 0;
    }
    const std::int64_t span = static_cast<std::int64_t>(end) - start;
    const std::int64_t pages = (span + step - 1) / step;
    return static_cast<std::int32_t>(std::min<std::int64_t>(pages, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace reports::print
