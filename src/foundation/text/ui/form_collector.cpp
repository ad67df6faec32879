/*
 * Gathers texts from forms and registered sources and appends those a catalogue folder lacks to
 * its .tsv files, one per area. Each form lives only while its wizard reports its texts through a
 * sink. Both collectors just return what they found; addMissingToSource does the writing and
 * compares by full name only, so a changed text under a known name is not written.
 */
#include "foundation/text/ui/form_collector.h"

#include "foundation/text/catalogue_source.h"
#include "foundation/text/ui/language_wizard.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <memory>

namespace foundation::text::ui {
namespace {

// Reads through a second QFile because the caller has file open for appending only. An empty or
// unreadable file gives false.
bool endsWithoutLineEnd(QFile& file) {
    QFile reader(file.fileName());
    if (!reader.open(QIODevice::ReadOnly) || reader.size() == 0 || !reader.seek(reader.size() - 1)) {
        return false;
    }
    return reader.read(1) != "\n";
}

// A local static is built on first use, so sources can register even during static initialization.
std::vector<TextSource>& textSources() {
    static std::vector<TextSource> sources;
    return sources;
}

}  // namespace

void registerTextSource(TextSource source) {
    textSources().push_back(std::move(source));
}

std::vector<CollectedText> collectSourceTexts() {
    std::vector<CollectedText> out;
    for (const TextSource& source : textSources()) {
        for (CollectedText& t : source()) {
            out.push_back(std::move(t));
        }
    }
    return out;
}

std::vector<CollectedText> collectFormTexts(const std::vector<RegisteredForm>& forms, QStringList* problems) {
    std::vector<CollectedText> out;
    for (const RegisteredForm& entry : forms) {
        std::unique_ptr<QWidget> form(entry.create());
        auto* wizard = form->findChild<TLanguageWizard*>(QString(), Qt::FindDirectChildrenOnly);
        if (wizard == nullptr) {
            if (problems != nullptr) {
                *problems << QStringLiteral("%1 (%2) has no form translator")
                                 .arg(form->objectName(),
                                      QString::fromLatin1(form->metaObject()->className()));
            }
            continue;
        }
        // The sink refers to locals of this pass, so it must not be called once the pass ends and
        // the form is deleted.
        wizard->setCollectSink([&](const QString& fullName, const QString& text) {
            out.push_back({entry.area, wizard->formClass(), fullName, text});
        });
        wizard->setStart(true);
    }
    return out;
}

int addMissingToSource(const QString& folder, const std::vector<CollectedText>& texts) {
    QSet<QString> known;
    for (const CatalogueRow& row : readCatalogueFolder(folder).rows) {
        known.insert(row.name);
    }
    int added = 0;
    for (const CollectedText& t : texts) {
        if (known.contains(t.fullName)) {
            continue;
        }
        // Marked before writing, so a name occurring twice in texts is tried once, even when its
        // file cannot be opened.
        known.insert(t.fullName);
        QFile file(QDir(folder).filePath(t.area + QStringLiteral(".tsv")));
        // Must be asked before open, which creates a missing file.
        const bool fresh = !file.exists() || file.size() == 0;
        if (!file.open(QIODevice::Append)) {
            continue;
        }
        QByteArray bytes;
        if (fresh) {
            bytes += QByteArray(kCatalogueHeader) + '\n';
        } else if (endsWithoutLineEnd(file)) {
            // Otherwise the new row would continue the file's last line.
            bytes += '\n';
        }
        CatalogueRow row;
        row.name = t.fullName;
        row.texts[lGerman] = t.text;
        row.note = QStringLiteral("form %1").arg(t.formClass);
        bytes += catalogueLine(row).toUtf8() + '\n';
        if (file.write(bytes) == bytes.size()) {
            ++added;
        }
    }
    return added;
}

}  // namespace foundation::text::ui
