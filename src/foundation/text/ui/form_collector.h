#pragma once
// The collect mode as a developer command: opens forms, gathers the texts they were designed with
// (TLanguageWizard::setStart) and adds those the catalogue source lacks.

#include "foundation/text/ui/form_registry.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace foundation::text::ui {

struct CollectedText {
    QString area;
    QString formClass;
    QString fullName;  // name + catalogue class + form class
    QString text;      // German, line breaks as "\n"
};

// Opens each form, collects its texts and closes it again. Forms without a translator are reported
// in problems.
std::vector<CollectedText> collectFormTexts(const std::vector<RegisteredForm>& forms, QStringList* problems);

// Texts outside forms (the memos of form reports): each owner registers a source that yields them,
// and the developer command collects them with the forms' texts.
using TextSource = std::function<std::vector<CollectedText>()>;
void registerTextSource(TextSource source);
std::vector<CollectedText> collectSourceTexts();

// Appends every text whose name no source file of folder holds to folder/<area>.tsv (made with its
// header row when missing), German filled, the other languages left for the writers. Returns the
// number of rows added.
int addMissingToSource(const QString& folder, const std::vector<CollectedText>& texts);

}  // namespace foundation::text::ui
