/*
 * Builds and runs the modal form that edits the three title values printed on the documentation.
 * The constructor creates the fields first and then calls FormCreate(), which fills them from
 * loadDocumentationTitle(). Ok passes through Button1Click(), which hands the fields to
 * saveDocumentationTitle(), and then closes the dialog; cancelling closes it without saving. The
 * location travels as a list of lines and is joined or split at line breaks on the way.
 */
#include "logger/tables/ui/ixon_report_dialog.h"

#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "logger/logger_settings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Registration is a side effect of initialising this constant; the comma expression only gives it
// a value. The lambda builds no widget until it is called.
[[maybe_unused]] const bool kIxonReportFormRegistered =
    (foundation::text::ui::registerForm(
         QStringLiteral("tables"),
         [] { return static_cast<QWidget*>(new logger::tables::ui::TfrmIxonReport(nullptr)); }),
     true);
}  // namespace

namespace logger::tables::ui {

TfrmIxonReport::TfrmIxonReport(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmIxonReport"));
    setWindowTitle(QStringLiteral("Berichtstitel"));
    auto* grid = new QGridLayout(this);
    const auto label = [this, grid](const char* name, const char* text, int row, QWidget* field) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(field);
        grid->addWidget(l, row, 0, Qt::AlignTop);
        grid->addWidget(field, row, 1);
    };
    // Edit2 is created before Edit1 because Qt's default tab order follows creation order and the
    // plant stands in the first row.
    edit2_ = new QLineEdit(this);
    edit2_->setObjectName(QStringLiteral("Edit2"));
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    memo1_ = new QPlainTextEdit(this);
    memo1_->setObjectName(QStringLiteral("Memo1"));
    label("Label1", "Anlage:", 0, edit2_);
    label("Label2", "System:", 1, edit1_);
    label("Label3", "Standort:", 2, memo1_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbruch"), this);
    cancel->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    // Saving comes before accept(), so a caller that continues once the dialog has closed already
    // finds the new values stored.
    connect(ok, &QPushButton::clicked, this, [this] {
        Button1Click();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 260);

    // FormCreate() writes into the three fields, so it must not run before they exist.
    FormCreate();
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmIxonReport"));
    wizard->Loaded();
}

void TfrmIxonReport::FormCreate() {
    const DocumentationTitle title = loadDocumentationTitle();
    edit2_->setText(title.anlage);
    edit1_->setText(title.system);
    memo1_->clear();
    memo1_->setPlainText(title.standort.join(QLatin1Char('\n')));
}

void TfrmIxonReport::Button1Click() {
    QStringList lines;
    // Splitting an empty text would give a list with one empty line, so an empty memo is stored as
    // an empty list. "A\nB" gives two lines, and a trailing line break adds an empty last one.
    if (!memo1_->toPlainText().isEmpty())
        lines = memo1_->toPlainText().split(QLatin1Char('\n'));
    saveDocumentationTitle({edit2_->text(), edit1_->text(), lines});
}

}  // namespace logger::tables::ui
