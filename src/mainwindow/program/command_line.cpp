/*
 * Turns the program's parameters into switches and file names, from which two scans draw their own
 * conclusions. parseCommandLine cuts and classifies each parameter once; scanForEntry and
 * scanForMainWindow then walk that list from left to right, so the order of the parameters matters
 * to both. The scans reach the disk only through the callbacks they are given, and
 * findDocumentFile has the form that the main window's scan expects.
 */
#include "mainwindow/program/command_line.h"

#include "foundation/settings/program_folder.h"
#include "foundation/util/file_lookup.h"

#include <QFileInfo>

#include <array>
#include <utility>

namespace mainwindow {

namespace {

// The size must follow the list: too small does not compile, while too large adds an entry with a
// null name, which an empty parameter would match.
constexpr std::array<std::pair<const char*, Switch>, 10> kSwitches{{
    {"/NS", Switch::NS},
    {"/C", Switch::C},
    {"/I", Switch::I},
    {"/Y", Switch::Y},
    {"/EVPR", Switch::EVPR},
    {"/MKT", Switch::MKT},
    {"/FCP", Switch::FCP},
    {"/RPDFCP", Switch::RPDFCP},
    {"/EMAIL", Switch::EMAIL},
    {"/DBF", Switch::DBF},
}};

// "/Y" is not among them: scanForEntry treats it separately, and in scanForMainWindow it changes
// nothing, so it does not take back "/C" or "/I" there.
bool isJobSwitch(Switch s) {
    return s == Switch::EVPR || s == Switch::FCP || s == Switch::EMAIL || s == Switch::RPDFCP ||
           s == Switch::DBF || s == Switch::MKT;
}

}  // namespace

std::optional<Switch> switchOf(const QString& parameter) {
    for (const auto& [name, flag] : kSwitches) {
        if (parameter.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return flag;
    }
    return std::nullopt;
}

std::vector<Parameter> parseCommandLine(const QStringList& parameters) {
    std::vector<Parameter> result;
    result.reserve(static_cast<std::size_t>(parameters.size()));
    for (const QString& p : parameters) {
        // The cut cannot turn a longer parameter into a switch, since the longest switch has 7
        // characters.
        const QString text = p.left(kMaxParameterLength);
        result.push_back(Parameter{text, switchOf(text)});
    }
    return result;
}

EntrySwitches scanForEntry(const std::vector<Parameter>& parameters,
                           const std::function<bool(const QString&)>& fileExists) {
    EntrySwitches e;
    for (const Parameter& p : parameters) {
        if (p.flag) {
            switch (*p.flag) {
                case Switch::EVPR:
                    e.evprJob = true;
                    break;
                case Switch::Y:
                    e.valueListOnly = true;
                    break;
                case Switch::DBF:
                    e.dbfJob = true;
                    break;
                case Switch::MKT:
                    e.mktJob = true;
                    break;
                default:
                    break;
            }
            // "/NS" on its own hides the splash but leaves normalStart set; "/C" and "/I" have no
            // effect in this scan.
            if (*p.flag == Switch::Y || isJobSwitch(*p.flag)) {
                e.noSplash = true;
                e.normalStart = false;
            }
            if (*p.flag == Switch::NS)
                e.noSplash = true;
            continue;
        }
        // Only files after the switch count: "a.vrg /Y b.vrg" yields b.vrg if it exists, and a
        // further existing file would replace it.
        if ((e.valueListOnly || e.evprJob) && fileExists && fileExists(p.text))
            e.jobFileName = p.text;
    }
    return e;
}

QString applicationTitle(const EntrySwitches& entry) {
    // An MKT job combined with "/Y" keeps the ordinary title.
    return !entry.normalStart && !entry.valueListOnly && entry.mktJob ? QStringLiteral("MKT Report")
                                                                      : QStringLiteral("Corvada");
}

MainSwitches scanForMainWindow(const std::vector<Parameter>& parameters,
                               const std::function<QString(const QString&)>& findDocument) {
    MainSwitches m;
    for (const Parameter& p : parameters) {
        if (!p.flag) {
            if (findDocument) {
                // Found and missing names are kept apart: with one of each, both fields are
                // filled. Within each field the last name wins.
                if (const QString found = findDocument(p.text); !found.isEmpty())
                    m.documentToOpen = found;
                else
                    m.missingDocument = p.text;
            }
            continue;
        }
        switch (*p.flag) {
            case Switch::C:
                m.configOnly = true;
                break;
            case Switch::I:
                m.restartRequested = true;
                break;
            case Switch::EVPR:
                m.jobEvpr = true;
                break;
            case Switch::FCP:
                m.jobFcp = true;
                break;
            case Switch::EMAIL:
                m.jobEmail = true;
                break;
            case Switch::RPDFCP:
                m.jobRpdFcp = true;
                break;
            case Switch::DBF:
                m.jobDbf = true;
                break;
            case Switch::MKT:
                m.jobMkt = true;
                break;
            // "/NS" and "/Y" concern the program entry only.
            default:
                break;
        }
        // A job switch takes back "/C" and "/I" given before it; a later one sets them again.
        if (isJobSwitch(*p.flag)) {
            m.configOnly = false;
            m.restartRequested = false;
        }
    }
    return m;
}

QString findDocumentFile(const QString& parameter) {
    if (parameter.isEmpty())
        return QString();
    const QString wanted = foundation::settings::StandardEndung(parameter, QStringLiteral(".VRG"));
    const QString folder = foundation::settings::returnpath(wanted);
    const QString name = QFileInfo(wanted).fileName();
    // A bare name is looked for in the working folder and given back bare.
    const QString found = folder.isEmpty() ? QFileInfo(foundation::util::findFileNoCase(".", name)).fileName()
                                           : foundation::util::findFileNoCase(folder, name);
    // A bare name is resolved against the working folder again, the same place it was looked for.
    // A directory that happens to carry the document's name is turned down here.
    const QFileInfo candidate(found);
    return candidate.exists() && candidate.isFile() ? found : QString();
}

}  // namespace mainwindow
