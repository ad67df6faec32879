/*
 * Turns a text, a type and a button mask into a message box and runs it modally or leaves it open
 * on its own. dialogButtons makes rows from the mask, CreateMessageDialog makes widgets from the
 * rows, and layOut measures the text and sets positions and size by hand, so the buttons must be
 * added before it runs. ShowMessageBox and ShowExceptionBox go through TMessagebox::Show to
 * MessageDlgPos, which returns the result a button handed to done(). SetMessageDialogText runs the
 * same layout again on an existing box.
 */
#include "foundation/dialogs/message_box.h"

#include "foundation/dialogs/help_topic.h"
#include "foundation/settings/ini_file.h"
#include "foundation/text/lang.h"
#include "foundation/text/write_failure.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>
#include <vector>

namespace foundation::dialogs {
namespace {

struct ButtonRow {
    std::int16_t modalResult;
    int textId;
    const char* textName;
    const char* componentName;
};

// Index = bit; bits 8 and 9 have no row.
const ButtonRow kButtonRows[11] = {
    {mr::Yes, 1190, "StResMsgdlgYes", "YES"},
    {mr::No, 1191, "StResMsgdlgNo", "NO"},
    {mr::OK, 1192, "StResMsgdlgOK", "OK"},
    {mr::Cancel, 1193, "StResMsgdlgCancel", "CANCEL"},
    {mr::Abort, 1194, "StResMsgDlgAbort", "ABORT"},
    {mr::Retry, 1195, "StResMsgDlgRetry", "RETRY"},
    {mr::Ignore, 1196, "StResMsgDlgIgnore", "IGNORE"},
    {mr::All, 1197, "StResMsgDlgAll", "ALL"},
    {mr::None, 0, nullptr, nullptr},
    {mr::None, 0, nullptr, nullptr},
    {mr::None, 1198, "StResMsgdlgHelp", "HELP"},
};

constexpr int kMessageButtonWidth = 77;
constexpr int kMessageButtonHeight = 27;
constexpr int kButtonSpacing = 8;
constexpr int kIconSize = 32;

// Sizes below are pixels of a screen of 96 dots per inch; Qt scales them to the screen it shows on.

class MessageDialog : public TMyForm {
public:
    using TMyForm::TMyForm;

    // The order of the calls is the left-to-right order on the box. Only the first row marked as
    // cancel is kept for Escape: a set of no and OK marks both, and no wins because its bit comes
    // first.
    void addButton(QPushButton* button, const DialogButton& row) {
        buttons_.push_back(button);
        if (row.isCancel && !cancel_) {
            cancel_ = button;
        }
        // HelpContext is read at the click, so a context set after the box was made still counts.
        if (row.modalResult == mr::None) {
            connect(button, &QPushButton::clicked, this, [this] { ShowHelpTopic(HelpContext); });
        } else {
            const int result = row.modalResult;
            connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        }
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            // Escape presses the cancel button; without one it does nothing.
            if (cancel_) {
                cancel_->click();
            }
            // The event ends here in both cases: QDialog's own handling of Escape would call
            // reject() and end the box with mr::Cancel even when it has no cancel button.
            return;
        }
        TMyForm::keyPressEvent(event);
    }

public:
    // Closing the window by its frame counts as cancel.
    void reject() override { done(mr::Cancel); }

    // The text, the icon (when the box has one) and the buttons placed for text, the box sized to fit
    // and centred on the screen.
    void layOut(const QString& rawText, QLabel* message, QLabel* image);

private:
    QPushButton* cancel_ = nullptr;
    std::vector<QPushButton*> buttons_;
};

QStyle::StandardPixmap iconOf(std::uint8_t type) {
    switch (type) {
        case mt::Warning:
            return QStyle::SP_MessageBoxWarning;
        case mt::Error:
            return QStyle::SP_MessageBoxCritical;
        case mt::Information:
            return QStyle::SP_MessageBoxInformation;
        default:
            return QStyle::SP_MessageBoxQuestion;
    }
}

QString captionOf(std::uint8_t type) {
    switch (type) {
        case mt::Warning:
            return text::GetText(1186, QStringLiteral("StResMsgdlgWarning"));
        case mt::Error:
            return text::GetText(1187, QStringLiteral("StResMsgdlgError"));
        case mt::Information:
            return text::GetText(1188, QStringLiteral("StResMsgdlgInformation"));
        case mt::Confirmation:
            return text::GetText(1189, QStringLiteral("StResMsgdlgConfirm"));
        default:
            return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    }
}

// Carriage returns (from the catalogue and from the "\n" rule) and line feeds, alone or in pairs, are
// one line break each for the label.
QString withLineBreaks(QString text) {
    // Pairs go first, or one pair would give two breaks. Two breaks from TMessagebox::Show arrive
    // as \n\r\n\r: the first step makes \n\n\r of it, the second \n\n, so both survive.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QRect screenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 800, 600);
}

}  // namespace

// Walks the bits upwards, so the button order follows the bit numbers and not the way the caller
// wrote the mask: cancel, yes and no come out as yes, no, cancel.
std::vector<DialogButton> dialogButtons(std::uint16_t buttons) {
    const bool hasCancel = buttons & mb::Cancel;
    std::vector<DialogButton> result;
    for (int bit = 0; bit <= 10; ++bit) {
        const ButtonRow& row = kButtonRows[bit];
        if (!(buttons & (1u << bit)) || row.textName == nullptr) {
            continue;
        }
        DialogButton b{bit, row.modalResult, row.textId, row.textName, row.componentName, false, false};
        b.isDefault = bit == 0 || bit == 2;
        b.isCancel = (bit == 1 && !hasCancel) || bit == 3 || (bit == 2 && !hasCancel);
        result.push_back(b);
    }
    return result;
}

// Everything is computed anew from the text, so this may run again on a box that is already shown.
// image is null for a box without an icon.
void MessageDialog::layOut(const QString& rawText, QLabel* message, QLabel* image) {
    const QString text = withLineBreaks(rawText.left(kMaxMessageLength));
    const QRect screen = screenArea();

    // Text rectangle, word-wrapped at half the screen's width.
    const QFontMetrics metrics(font());
    // The height of 0 sets no limit: boundingRect grows downwards as far as the wrapped text
    // needs.
    const QRect textRect =
        metrics.boundingRect(QRect(0, 0, screen.width() / 2, 0), Qt::AlignLeft | Qt::TextWordWrap, text);
    // A word wider than the limit is cut rather than making the box wider than the screen.
    const int textWidth = std::min(textRect.width(), screen.width() / 2);
    const int textHeight = textRect.height();
    message->setText(text);

    const bool hasIcon = image != nullptr;
    int iconTextWidth = textWidth + 20;
    int iconTextHeight = textHeight + 10;
    if (hasIcon) {
        iconTextWidth += kIconSize + 10;
        iconTextHeight = std::max(iconTextHeight, kIconSize + 10);
    }

    const int n = static_cast<int>(buttons_.size());
    // The 30 are 15 pixels at either end. Yes and no need 2 * 77 + 8 + 30 = 192; a single OK needs
    // 107, so with a short text the minimum of 150 decides.
    const int groupWidth = n * kMessageButtonWidth + std::max(0, n - 1) * kButtonSpacing + 30;
    const int clientWidth = std::max({150, iconTextWidth, groupWidth});
    // Text 13 high without an icon gives 23 + 27 + 18 = 68: the button starts at 33, ends at 60
    // and has 8 pixels left below.
    const int clientHeight = std::max(55, iconTextHeight + kMessageButtonHeight + 18);

    int labelTop = 10;
    int iconTop = 0;
    // The lower of the two is centred on the taller, which starts at 10. Text 13 high gets
    // labelTop 10 + 16 - 6 = 20 beside the icon; text 60 high puts the icon at 10 + 30 - 16 = 24.
    if (hasIcon && kIconSize > textHeight) {
        iconTop = 10;
        labelTop = iconTop + kIconSize / 2 - textHeight / 2;
    } else if (hasIcon) {
        iconTop = labelTop + textHeight / 2 - kIconSize / 2;
    }
    const int labelLeft = hasIcon ? 10 + kIconSize + 10 : 10;
    message->setGeometry(labelLeft, labelTop, textWidth, textHeight);
    if (image) {
        image->setGeometry(10, iconTop, kIconSize, kIconSize);
    }
    const int bottom = std::max(labelTop + textHeight, hasIcon ? iconTop + kIconSize : 0);
    const int buttonTop = bottom + 10;

    int left = clientWidth / 2 - groupWidth / 2 + 15;
    for (QPushButton* button : buttons_) {
        button->setGeometry(left, buttonTop, kMessageButtonWidth, kMessageButtonHeight);
        left += kMessageButtonWidth + kButtonSpacing;
    }
    setFixedSize(clientWidth, clientHeight);
    move(screen.width() / 2 - clientWidth / 2, screen.height() / 2 - clientHeight / 2);
}

std::unique_ptr<TMyForm> CreateMessageDialog(const QString& rawText, std::uint8_t type,
                                             std::uint16_t buttons) {
    auto form = std::make_unique<MessageDialog>();
    auto* message = new QLabel(form.get());
    message->setObjectName(QStringLiteral("Message"));
    // Plain text keeps the label from reading a message with angle brackets as rich text.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);

    QLabel* image = nullptr;
    if (type < mt::Custom) {
        image = new QLabel(form.get());
        image->setObjectName(QStringLiteral("Image"));
        image->setPixmap(form->style()->standardIcon(iconOf(type)).pixmap(kIconSize, kIconSize));
    }

    bool focusGiven = false;
    for (const DialogButton& row : dialogButtons(buttons)) {
        auto* button =
            new QPushButton(text::GetText(row.textId, QString::fromLatin1(row.textName)), form.get());
        button->setObjectName(QString::fromLatin1(row.componentName));
        if (row.isDefault && !focusGiven) {
            button->setDefault(true);
            button->setFocus();
            focusGiven = true;
        }
        form->addButton(button, row);
    }

    form->setWindowTitle(captionOf(type));
    form->layOut(rawText, message, image);
    return form;
}

// Does nothing for null or for a form that CreateMessageDialog did not make. Label and icon are
// found by the object names given there, so the names must stay the same in both places.
void SetMessageDialogText(TMyForm* box, const QString& text) {
    auto* dialog = dynamic_cast<MessageDialog*>(box);
    if (!dialog)
        return;
    dialog->layOut(text, dialog->findChild<QLabel*>(QStringLiteral("Message")),
                   dialog->findChild<QLabel*>(QStringLiteral("Image")));
}

std::int16_t MessageDlgPos(const QString& text, std::uint8_t type, std::uint16_t buttons, std::int32_t help,
                           int x, int y) {
    std::unique_ptr<TMyForm> form = CreateMessageDialog(text, type, buttons);
    form->HelpContext = help;
    // Each axis is decided by itself: x = -1 with y = 40 keeps the box centred across and puts its
    // top at 40.
    QPoint at = form->pos();
    if (x >= 0) {
        at.setX(x);
    }
    if (y >= 0) {
        at.setY(y);
    }
    form->move(at);
    return static_cast<std::int16_t>(form->exec());
}

void ShowMessageBoxWithoutWaiting(const QString& text, std::uint8_t type) {
    // The box has no parent and nobody holds it after release(), so it must delete itself: the
    // button, Escape and the window frame all end in done(), which emits finished.
    TMyForm* box = CreateMessageDialog(text, type, mb::OK).release();
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QDialog::finished, box, &QObject::deleteLater);
    box->show();
}

std::int16_t MessageDlg(const QString& text, std::uint8_t type, std::uint16_t buttons, std::int32_t help) {
    return MessageDlgPos(text, type, buttons, help, -1, -1);
}

std::int16_t TMessagebox::Show() {
    // Inhalt itself is changed, so a second Show finds nothing left to replace. The inserted pair
    // becomes a single break in withLineBreaks.
    Inhalt.replace(QStringLiteral("\\n"), QStringLiteral("\n\r"));
    if (x != 0 || y != 0) {
        return MessageDlgPos(Inhalt, MSGTyp, ButtonTyp, Help, x, y);
    }
    return MessageDlg(Inhalt, MSGTyp, ButtonTyp, Help);
}

void TMessagebox::setTest(bool value) {
    if (value) {
        Show();
    }
}

std::int16_t ShowMessageBox(const QString& text, std::uint8_t type, std::uint16_t buttons, bool beep,
                            std::int32_t help) {
    TMessagebox box;
    box.Inhalt = text;
    box.MSGTyp = type;
    box.ButtonTyp = buttons;
    box.Help = help;
    if (beep) {
        QApplication::beep();
    }
    return box.Show();
}

QString exceptionText(const std::exception& error) {
    if (const auto* refused = dynamic_cast<const settings::FileRefusedWrite*>(&error)) {
        // One arg call fills all three places in one pass, so a percent sign with a digit in the
        // path is not taken for a place marker.
        return text::GetText(0, QStringLiteral("StResFileNotWritten"))
            .arg(QDir::toNativeSeparators(refused->path), text::writeFailureReason(refused->reason),
                 text::writeFailureAdvice(refused->reason));
    }
    const char* mangled = typeid(error).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    // __cxa_demangle allocates its result with malloc, so it is freed here once name holds a copy;
    // free also takes the null of a failed call.
    std::free(demangled);
    // The class name as the user knows it, without the namespaces of the code.
    const qsizetype colon = name.lastIndexOf(QStringLiteral("::"));
    // std::runtime_error has its last colon pair at 3, so mid(5) leaves runtime_error; a name
    // without one gives -1 and stays whole.
    if (colon >= 0) {
        name = name.mid(colon + 2);
    }
    return name + QLatin1Char('\n') + QString::fromUtf8(error.what());
}

void ShowExceptionBox(const std::exception& error) {
    ShowMessageBox(exceptionText(error), mt::Error, mb::OK, false, 0);
}

}  // namespace foundation::dialogs
