/*
 * Builds a form that shows one record of a language database in six edits and writes changes back
 * through table_. First, Prior, Next, Last and SpinChanged share one path: saveIfModified stores
 * pending typing through Writerecord, goTo limits the target and seeks, and showRecord fills the
 * widgets from the table's current record. modified_ tells whether the user has typed since the
 * last load or write, and settingSpin_ mutes the spin edit while showRecord sets it. Saving has to
 * come before a seek or a close, because Writerecord writes to whatever record is current at that
 * time.
 */
#include "foundation/dialogs/dbf_editor.h"

#include "foundation/dialogs/dialog_texts.h"
#include "foundation/dialogs/file_dialogs.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/dialogs/spin_edit.h"
#include "foundation/text/lang.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace foundation::dialogs {

namespace {

struct EditRow {
    const char* name;
    const char* label;
};
// The order is that of the record's columns: showRecord and Writerecord copy column i to and from
// edit i, and EditLeft relies on index 0 and index 3 being the texts that keys are built from.
constexpr EditRow kRows[TDbfEditform::kEdits] = {
    {"Edit1", "Komponentname:"}, {"Edit2", "Komponentindex:"}, {"Edit3", "StringIndex:"},
    {"Edit4", "Deutsch:"},       {"Edit5", "English:"},        {"Edit6", "Francaise:"},
};

struct Tool {
    const char* name;
    const char* caption;
    const char* hint;
};
// The order matters: the constructor connects the buttons, and enableAll picks two of them, by
// index into this table.
constexpr Tool kTools[] = {
    {"FirstBtn", "|<", "Erster Datensatz"},   {"PriorBtn", "<", "vorheriger Datensatz"},
    {"NextBtn", ">", "nächster Datensatz"},   {"LastBtn", ">|", "letzter Datensatz"},
    {"NewBtn", "+", "neuer Datensatz"},       {"LoadBtn", "...", "Sprachdatenbank laden (*.DBF)"},
    {"SaveBtn", "OK", "Datensatz speichern"}, {"CloseBtn", "X", "Sprachdatenbank-Editor beenden"},
};

}  // namespace

// Builds the widgets first and opens the table last, since openTable already writes into the
// edits, labels, buttons and spin edit.
TDbfEditform::TDbfEditform(const QString& file, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DbfEditform"));
    setWindowTitle(QStringLiteral("Sprachdatenbank-Editor"));
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    for (const Tool& t : kTools) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(t.name));
        b->setText(QString::fromUtf8(t.caption));
        b->setToolTip(QString::fromUtf8(t.hint));
        tools->addWidget(b);
        tools_.push_back(b);
    }
    spin_ = new TMySpinEdit(this);
    spin_->setObjectName(QStringLiteral("SpinEdit1"));
    tools->addWidget(spin_);
    layout->addLayout(tools);
    connect(tools_[0], &QToolButton::clicked, this, &TDbfEditform::First);
    connect(tools_[1], &QToolButton::clicked, this, &TDbfEditform::Prior);
    connect(tools_[2], &QToolButton::clicked, this, &TDbfEditform::Next);
    connect(tools_[3], &QToolButton::clicked, this, &TDbfEditform::Last);
    connect(tools_[4], &QToolButton::clicked, this, &TDbfEditform::Append);
    connect(tools_[5], &QToolButton::clicked, this, [this] {
        // Pending edits go to the old database before the user is asked; a cancelled choice then
        // leaves the open table as it is.
        saveIfModified();
        const QString chosen = chooseLanguageDatabase(this);
        if (!chosen.isEmpty()) {
            LoadFile(chosen);
        }
    });
    connect(tools_[6], &QToolButton::clicked, this, [this] { Writerecord(); });
    connect(tools_[7], &QToolButton::clicked, this, &QDialog::close);
    connect(spin_, &TMySpinEdit::OnChange, this, [this] {
        // showRecord moves the spin edit itself; without this test that change could come back as
        // a request to go to a record and start another save and seek.
        if (!settingSpin_) {
            SpinChanged(spin_->Value());
        }
    });

    auto* grid = new QGridLayout;
    for (int i = 0; i < kEdits; ++i) {
        auto* label = new QLabel(QString::fromUtf8(kRows[i].label), this);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(kRows[i].name));
        edits_[static_cast<std::size_t>(i)] = e;
        grid->addWidget(label, i, 0);
        grid->addWidget(e, i, 1);
        // textEdited reports typing only, not setText, so filling the edits from a record does not
        // count as a change.
        connect(e, &QLineEdit::textEdited, this, [this] { modified_ = true; });
        connect(e, &QLineEdit::editingFinished, this, [this, i] { EditLeft(i); });
        // The three language rows get a length counter: i = 3 gives LengthLabel1 in lengths_[0], i
        // = 5 gives LengthLabel3 in lengths_[2]. textChanged also fires on setText, so the
        // counters follow navigation as well as typing.
        if (i >= 3) {
            auto* length = new QLabel(QStringLiteral("0"), this);
            length->setObjectName(QStringLiteral("LengthLabel%1").arg(i - 2));
            lengths_[static_cast<std::size_t>(i - 3)] = length;
            grid->addWidget(length, i, 2);
            connect(e, &QLineEdit::textChanged, length,
                    [length](const QString& t) { length->setText(QString::number(t.size())); });
        }
    }
    layout->addLayout(grid);
    fileLabel_ = new QLabel(this);
    fileLabel_->setObjectName(QStringLiteral("FileLabel"));
    recordLabel_ = new QLabel(this);
    recordLabel_->setObjectName(QStringLiteral("RecordLabel"));
    recompute_ = new QPushButton(QStringLiteral("Alle Schlüssel neu berechnen"), this);
    recompute_->setObjectName(QStringLiteral("RecomputeBtn"));
    connect(recompute_, &QPushButton::clicked, this, &TDbfEditform::RecomputeAll);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(fileLabel_);
    bottom->addWidget(recordLabel_);
    bottom->addWidget(recompute_);
    layout->addLayout(bottom);

    onError = [this](const QString& message) { MessageDlg(message, mt::Error, mb::OK, 0); };
    attachFormTranslator(this, QStringLiteral("TDbfEditform"));
    table_.SetFileName(file);
    openTable();
}

TDbfEditform::~TDbfEditform() {
    table_.Close();
}

bool TDbfEditform::isTableOpen() const {
    return table_.isOpen();
}

int TDbfEditform::CurrentRecord() const {
    return table_.CurrentRecord();
}

int TDbfEditform::RecordCount() const {
    return table_.RecordCount();
}

void TDbfEditform::openTable() {
    table_.Close();
    table_.Open();
    const QString path = table_.FileName();
    fileLabel_->setText(QFileInfo(path).fileName());
    fileLabel_->setToolTip(path);
    enableAll(table_.isOpen());
    if (table_.isOpen() && table_.RecordCount() > 0) {
        goTo(0);
    } else {
        for (QLineEdit* e : edits_) {
            e->clear();
        }
    }
    // goTo clears this through showRecord, but the branch without records does not, and typing
    // left over from the previous file must not be written into this one.
    modified_ = false;
}

void TDbfEditform::enableAll(bool on) {
    for (QToolButton* b : tools_) {
        // Load and close stay usable without a table, so the user can pick another file or leave.
        b->setEnabled(on || b == tools_[5] || b == tools_[7]);
    }
    spin_->setEnabled(on);
    recompute_->setEnabled(on);
    for (QLineEdit* e : edits_) {
        e->setEnabled(on);
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, on ? QColor(Qt::white) : palette().color(QPalette::Button));
        e->setPalette(pal);
    }
}

void TDbfEditform::showRecord() {
    const int current = table_.CurrentRecord();
    // Records count from 0 in the table and from 1 on screen: index 4 of 10 reads "5 / 10".
    recordLabel_->setText(QStringLiteral("%1 / %2").arg(current + 1).arg(table_.RecordCount()));
    settingSpin_ = true;
    spin_->setMinValue(1);
    // Without records the range becomes 1 to 1 instead of ending below its minimum.
    spin_->setMaxValue(std::max(1, table_.RecordCount()));
    spin_->setValue(current + 1);
    settingSpin_ = false;
    const text::LanguageRecord record = table_.getAktRecord();
    for (int i = 0; i < kEdits; ++i) {
        edits_[static_cast<std::size_t>(i)]->setText(record[static_cast<std::size_t>(i)]);
    }
    modified_ = false;
}

// The early return also protects the clamp, whose upper bound would be -1 without records, below
// its lower bound. With 5 records, 9 becomes 4 and -2 becomes 0.
void TDbfEditform::goTo(int record) {
    if (!table_.isOpen() || table_.RecordCount() == 0) {
        return;
    }
    table_.Seek(std::clamp(record, 0, table_.RecordCount() - 1));
    showRecord();
}

void TDbfEditform::saveIfModified() {
    if (modified_) {
        Writerecord();
    }
}

void TDbfEditform::First() {
    saveIfModified();
    goTo(0);
}

void TDbfEditform::Prior() {
    saveIfModified();
    goTo(std::max(0, table_.CurrentRecord() - 1));
}

void TDbfEditform::Next() {
    saveIfModified();
    goTo(std::min(table_.RecordCount() - 1, table_.CurrentRecord() + 1));
}

void TDbfEditform::Last() {
    saveIfModified();
    goTo(table_.RecordCount() - 1);
}

void TDbfEditform::Append() {
    // Moving the focus first makes another field that had it report editingFinished, so EditLeft
    // can still build a key and write while the old record is current.
    edits_[0]->setFocus();
    saveIfModified();
    table_.NewRecord();
    showRecord();
}

// Returns false without a message when there is no record to write to; a refused key goes to
// onError and leaves the edits and modified_ untouched.
bool TDbfEditform::Writerecord() {
    if (!table_.isOpen() || table_.RecordCount() == 0) {
        return false;
    }
    bool ok = false;
    // Only the success flag is used. Empty text and numbers beyond the range of int fail as well.
    edits_[1]->text().trimmed().toInt(&ok, 10);
    if (!ok) {
        // A key that is no number would be stored but never found: refused with a clear message.
        onError(text::GetText(0, QStringLiteral("StResDbfEditKeyNoNumber")) + QLatin1Char(' ') +
                edits_[1]->text());
        return false;
    }
    text::LanguageRecord record = table_.getAktRecord();
    for (int i = 0; i < kEdits; ++i) {
        record[static_cast<std::size_t>(i)] = edits_[static_cast<std::size_t>(i)]->text();
    }
    // The position is noted before the write and sought again after it, so the same record is
    // shown wherever the write leaves the table.
    const int current = table_.CurrentRecord();
    table_.setAktrecord(record);
    table_.Seek(current);
    showRecord();
    return true;
}

void TDbfEditform::LoadFile(const QString& file) {
    // Must run while the old table is still open, because Writerecord refuses a closed one.
    saveIfModified();
    table_.Close();
    table_.SetFileName(file);
    openTable();
}

// Saving runs showRecord, which sets the spin edit back to the old record; the target survives
// because v holds its own copy.
void TDbfEditform::SpinChanged(std::int32_t v) {
    saveIfModified();
    goTo(v - 1);
}

// Leaving the name or the German text rebuilds the key beside it and writes the record at once;
// other fields wait for the next save. The write clears modified_, so the focus loss that follows
// a Return does nothing more.
void TDbfEditform::EditLeft(int edit) {
    if (!modified_) {
        return;
    }
    if (edit == 0) {
        edits_[1]->setText(QString::number(text::TLanguageSwitcher::BuildLong(QString(), edits_[0]->text())));
        Writerecord();
    } else if (edit == 3) {
        edits_[2]->setText(QString::number(text::TLanguageSwitcher::BuildLong(QString(), edits_[3]->text())));
        Writerecord();
    }
}

void TDbfEditform::RecomputeAll() {
    saveIfModified();
    const int count = table_.RecordCount();
    for (int r = 0; r < count; ++r) {
        table_.Seek(r);
        text::LanguageRecord record = table_.getAktRecord();
        // The field constants count from 1 and the record's elements from 0, hence the - 1.
        record[text::kCompIndexField - 1] =
            QString::number(text::TLanguageSwitcher::BuildLong(QString(), record[0]));
        record[text::kStrIndexField - 1] =
            QString::number(text::TLanguageSwitcher::BuildLong(QString(), record[text::kLanguageField - 1]));
        table_.setAktrecord(record);
        QApplication::processEvents();
    }
    // The loop changes the table behind the edits, so a record is loaded again to show the new
    // keys.
    goTo(0);
}

void TDbfEditform::closeEvent(QCloseEvent* event) {
    saveIfModified();
    table_.Close();
    QDialog::closeEvent(event);
}

QString chooseLanguageDatabase(QWidget* parent) {
    return chooseFileToOpen(parent, QString(), languageDatabases());
}

QString EditLanguageDatabase(const QString& file, QWidget* parent) {
    const QString chosen = file.isEmpty() ? chooseLanguageDatabase(parent) : file;
    if (chosen.isEmpty()) {
        return {};
    }
    // exec blocks until the editor closes. The result stays the file it started with, even if the
    // user loaded another one meanwhile.
    TDbfEditform editor(chosen, parent);
    editor.exec();
    return chosen;
}

}  // namespace foundation::dialogs
