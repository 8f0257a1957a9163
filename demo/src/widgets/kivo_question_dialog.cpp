/*
 * ask() builds the dialog, ties the callback to accepted() and shows it without blocking, so it
 * returns before the user has answered. The constructor lays out the message and the buttons and
 * routes them to reject() and accept(); showEvent() then sizes, places and focuses the dialog.
 * Since it deletes itself on close, a caller must not use the returned pointer after that.
 */
#include "widgets/kivo_question_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "platform/widget_toolkit/kivo_focus_return.h"
#include "widgets/kivo_box_layouts.h"
#include "widgets/kivo_text_width.h"

namespace {

constexpr int kWidth = 360;
constexpr int kButtonWidth = 88;
constexpr int kButtonPadding = 24;

QPushButton* button(const QString& text, const QString& objectName, QWidget* parent) {
    auto* made = new QPushButton(text, parent);
    made->setObjectName(objectName);
    made->setFixedHeight(32);
    kivo_halla_demo::fitWidthToCaption(made, kButtonWidth, kButtonPadding);
    return made;
}

}  // namespace

KivoQuestionDialog* KivoQuestionDialog::ask(QWidget* owner,
                                            const QString& message,
                                            const QString& cancelText,
                                            const QString& confirmText,
                                            std::function<void()> onConfirm) {
    if (owner == nullptr)
        return nullptr;
    auto* dialog = new KivoQuestionDialog(owner, message, cancelText, confirmText);
    // The owner is the context of the connection, so its destruction disconnects the callback,
    // which then cannot touch what went with the owner. An empty function is accepted and does
    // nothing.
    connect(dialog, &QDialog::accepted, owner, [onConfirm] {
        if (onConfirm)
            onConfirm();
    });
    dialog->show();
    return dialog;
}

// Needs a non-null owner, which ask() checks first. The parent is the owner's top-level window,
// not the owner itself, so parentWidget() in showEvent() is that window.
KivoQuestionDialog::KivoQuestionDialog(QWidget* owner,
                                       const QString& message,
                                       const QString& cancelText,
                                       const QString& confirmText)
    : QDialog(owner->window(), Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("KivoQuestionDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(owner->window()->windowTitle());
    // Only the width is fixed; the height follows from how many lines the wrapped message takes,
    // and adjustSize() settles it when the dialog is shown.
    setFixedWidth(kWidth);

    auto* layout = new KivoVBoxLayout(this);
    layout->setContentsMargins(32, 28, 32, 24);
    m_message = new QLabel(message, this);
    m_message->setObjectName(QStringLiteral("questionMessage"));
    m_message->setWordWrap(true);
    // Without this, QLabel guesses the format, and a message that looks like markup would be shown
    // as rich text.
    m_message->setTextFormat(Qt::PlainText);
    layout->addWidget(m_message);
    layout->addSpacing(24);

    auto* buttons = new KivoHBoxLayout;
    buttons->addStretch();
    m_cancel = button(cancelText, QStringLiteral("questionCancelBtn"), this);
    buttons->addWidget(m_cancel);
    buttons->addSpacing(10);
    m_confirm = button(confirmText, QStringLiteral("questionConfirmBtn"), this);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);
    // Return presses the confirm wherever the focus is; Space the focused.
    m_cancel->setAutoDefault(false);
    // Push buttons in a dialog are auto-default, which makes the focused one take Return; with
    // that left on, Return on the focused cancel would answer "no".
    m_confirm->setAutoDefault(false);
    m_confirm->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
}

QString KivoQuestionDialog::message() const {
    return m_message->text();
}

void KivoQuestionDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    adjustSize();
    const QWidget* owner = parentWidget();
    const QPoint centre = owner->mapToGlobal(owner->rect().center());
    // Must follow adjustSize(), as the dialog's own size enters the sum. With the owner's centre
    // at (500, 400) and a dialog of 360 by 180, rect().center() is (179, 89) and the dialog goes
    // to (321, 311).
    move(centre - rect().center());
    // Answered, it hands the keys back to the window it was asked over, and
    // so the focus to the widget that had it there: without a window
    // manager nobody else does.
    kivo_focus_return::returnFocusOnHide(this, owner);
    activateWindow();
    m_cancel->setFocus(Qt::ActiveWindowFocusReason);
}
