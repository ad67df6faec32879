/*
 * Builds and runs a modal box for one line of text. CreateInputDialog lays the box out by hand and
 * gives the edit a check that calls checkAllowedText; InputDialog runs that check again through
 * the edit when OK is pressed. InputQuery shows the box and takes the text from the edit only
 * after it was accepted, so padding added by the check reaches the caller. MyInputBox adds the
 * fallback to the default.
 */
#include "foundation/dialogs/input_box.h"

#include "foundation/dialogs/form_helpers.h"
#include "foundation/dialogs/validate_edit.h"
#include "foundation/text/lang.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace foundation::dialogs {
namespace {

constexpr int kInputButtonWidth = 77;
constexpr int kInputButtonHeight = 27;
// The two buttons with their margins: narrower boxes would cut them off.
constexpr int kMinClientWidth = 2 * (82 + 10);

class InputDialog : public TMyForm {
public:
    using TMyForm::TMyForm;

    // OK counts as leaving the edit: a text the check rejects keeps the box open.
    void accept() override {
        auto* validating = qobject_cast<TValidateEdit*>(edit.data());
        // A failure already on show blocks OK without a second check; otherwise leave() decides.
        if (validating && (validating->showsFailure() || !validating->leave())) {
            return;
        }
        TMyForm::accept();
    }
};

}  // namespace

// Changes the text as well as judging it: with digits allowed, "12" becomes "000012", while "1a"
// is rejected and stays as it was. Without a set even an empty text passes, unpadded.
bool checkAllowedText(QString& text, const TCharSet& allowed) {
    if (allowed.none()) {
        return true;
    }
    if (text.isEmpty()) {
        return false;
    }
    for (QChar c : text) {
        if (!inCharSet(allowed, c)) {
            return false;
        }
    }
    if (text.size() < 6) {
        text = text.rightJustified(6, QLatin1Char('0'));
    }
    return true;
}

std::unique_ptr<TMyForm> CreateInputDialog(const QString& caption, const QString& prompt,
                                           const QString& value, bool password, const TCharSet& allowed,
                                           std::int32_t maxLength) {
    auto form = std::make_unique<InputDialog>();
    form->resize(280, 160);
    form->setWindowTitle(caption);
    form->allowed = allowed;

    auto* label = new QLabel(prompt, form.get());
    label->setTextFormat(Qt::PlainText);
    label->adjustSize();
    label->move(10, 10);
    // There is no layout object, so the adjusted label sets the width: a prompt 50 wide gives
    // max(70, 184) = 184, one 300 wide gives 320.
    const int clientWidth = std::max(label->width() + 20, kMinClientWidth);

    auto* edit = new TValidateEdit(form.get());
    form->edit = edit;
    edit->setMaxLength(maxLength > 0 ? maxLength : 255);
    edit->setText(value);
    edit->selectAll();
    if (password) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    }
    // QRect's bottom() is the last row inside the rectangle, hence the + 1 before the gap of 5.
    edit->setGeometry(10, label->geometry().bottom() + 1 + 5, clientWidth - 20, edit->sizeHint().height());
    label->setBuddy(edit);
    TMyForm* owner = form.get();
    // The plain pointer is enough because the edit is a child of the form and goes with it. The
    // set is read from the form at each check, and the text is written back only when padding
    // changed it.
    edit->setOnValidate([owner](QObject*, bool& valid) {
        QString text = owner->edit->text();
        valid = checkAllowedText(text, owner->allowed);
        if (valid && text != owner->edit->text()) {
            owner->edit->setText(text);
        }
    });

    const int buttonTop = edit->geometry().bottom() + 1 + 10;
    auto* ok = new QPushButton(text::GetText(1192, QStringLiteral("StResMsgdlgOK")), form.get());
    ok->setObjectName(QStringLiteral("OK"));
    // The gap of 10 is centred: at width 184 OK covers 10 to 87 and Cancel 97 to 174, which leaves
    // 10 at both edges.
    ok->setGeometry(clientWidth / 2 - 82, buttonTop, kInputButtonWidth, kInputButtonHeight);
    ok->setDefault(true);
    // accept is virtual, so the click reaches InputDialog's check.
    QObject::connect(ok, &QPushButton::clicked, owner, &QDialog::accept);
    auto* cancel = new QPushButton(text::GetText(1193, QStringLiteral("StResMsgdlgCancel")), form.get());
    cancel->setObjectName(QStringLiteral("CANCEL"));
    cancel->setGeometry(ok->x() + kInputButtonWidth + 10, buttonTop, kInputButtonWidth, kInputButtonHeight);
    QObject::connect(cancel, &QPushButton::clicked, owner, &QDialog::reject);

    const int clientHeight = buttonTop + kInputButtonHeight + 10;
    form->setFixedSize(clientWidth, clientHeight);
    // Centring needs the final size, so it comes after setFixedSize.
    centreOnScreen(form.get());
    edit->setFocus();
    return form;
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value, bool password,
                const TCharSet& allowed, std::int32_t maxLength) {
    std::unique_ptr<TMyForm> form = CreateInputDialog(caption, prompt, value, password, allowed, maxLength);
    if (form->exec() != QDialog::Accepted) {
        return false;
    }
    value = form->edit->text();
    return true;
}

void MyInputBox(const QString& caption, const QString& prompt, const QString& defaultValue, QString& value,
                bool password, bool& ok, const TCharSet& allowed, std::int32_t maxLength) {
    // InputQuery shows what value holds on entry, so the default must be in it before the call.
    value = defaultValue;
    ok = InputQuery(caption, prompt, value, password, allowed, maxLength);
    if (!ok) {
        value = defaultValue;
    }
}

}  // namespace foundation::dialogs
