#include "platform/widget_toolkit/kivo_indicator_wrapper.h"

#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVariant>
#include <QVBoxLayout>

#include "platform/widget_toolkit/kivo_focus_return.h"
#include "platform/widget_toolkit/kivo_focus_ring.h"
#include "platform/widget_toolkit/kivo_phrase_breaks.h"
#include "platform/widget_toolkit/kivo_return_key.h"
#include "platform/widget_toolkit/kivo_unblended_rounding.h"
#include "platform/widget_toolkit/kivo_notice_plate.h"

namespace {

int g_durationMs = KivoIndicatorWrapper::kDefaultDurationMs;

// A closed dialog lingers until its deferred deletion: it loses its name first.
constexpr char kIdentifierProperty[] = "dialog_identifier";
// Set once a button or the program closed the dialog.
constexpr char kAnsweredProperty[] = "dialog_answered";
// The widest a dialog's text runs before it takes another line.
constexpr int kDialogTextWidth = 280;
// The border radius of the styled dialogs' sheets (settings_window.qss).
constexpr int kStyledDialogRadius = 6;

QList<QDialog*> namedDialogs(QWidget* parent, const QString& identifier) {
    QList<QDialog*> found;
    if (parent == nullptr || identifier.isEmpty())
        return found;
    for (QDialog* dialog : parent->findChildren<QDialog*>()) {
        if (dialog->property(kIdentifierProperty).toString() == identifier)
            found.append(dialog);
    }
    return found;
}

void closeDialog(QDialog* dialog) {
    dialog->setProperty(kIdentifierProperty, QVariant());
    dialog->setProperty(kAnsweredProperty, true);
    dialog->close();
}

// The handler of a dialog answered before it closes.
void markAnswered(QDialog* dialog) {
    // Named no more before the handler runs: it may open another.
    dialog->setProperty(kIdentifierProperty, QVariant());
    dialog->setProperty(kAnsweredProperty, true);
}

}  // namespace

QLabel* KivoIndicatorWrapper::showTextHUD(QWidget* target,
                                          const QString& text,
                                          QPoint offset,
                                          bool,
                                          int durationMs) {
    if (target == nullptr)
        return nullptr;
    auto* label = new QLabel(target);
    label->setObjectName(QStringLiteral("text_hud"));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(kivo_notice_plate::blendedSheet(QStringLiteral("QLabel#text_hud")));
    label->adjustSize();
    QRect geometry = label->rect();
    geometry.moveCenter(target->rect().center() + offset);
    label->move(geometry.topLeft());
    label->show();
    label->raise();
    QTimer::singleShot(durationMs < 0 ? g_durationMs : durationMs, label, &QObject::deleteLater);
    return label;
}

int KivoIndicatorWrapper::readingTimeMs(const QString& text) {
    constexpr int kUsualMs = 2000;
    constexpr int kPerCharacterMs = 50;
    constexpr int kLongestMs = 15000;
    return qMin(kLongestMs, kUsualMs + kPerCharacterMs * static_cast<int>(text.size()));
}

void KivoIndicatorWrapper::setTextHUDDuration(int milliseconds) {
    g_durationMs = milliseconds < 0 ? kDefaultDurationMs : milliseconds;
}

QDialog* KivoIndicatorWrapper::showDialog(QWidget* parent,
                                          const QString& text,
                                          const QStringList& buttons,
                                          ButtonFunc buttonFunc,
                                          const DialogParam& param) {
    if (parent == nullptr)
        return nullptr;
    record({QStringLiteral("dialog"), parent, 0, text, 0, 0, param, buttons});
    // Drawn by its sheet alone, as the program's other confirmations.
    auto* dialog = new QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setObjectName(QStringLiteral("indicator_dialog"));
    dialog->setProperty("dialog_style", param.style);
    // A style's sheet rounds the body; the window is cut to it.
    if (!param.style.isEmpty())
        kivo_rounding::keepRounded(dialog, kStyledDialogRadius);
    if (!param.identifier.isEmpty())
        dialog->setProperty(kIdentifierProperty, param.identifier);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(param.title);
    dialog->setModal(param.modal);
    auto* column = new QVBoxLayout(dialog);
    // A titled dialog is a question, drawn as the room's: its title above
    // the text, both and the buttons centred.
    const bool question = !param.title.isEmpty();
    if (question) {
        auto* title = new QLabel(dialog);
        title->setObjectName(QStringLiteral("indicator_dialog_title"));
        title->setTextFormat(Qt::PlainText);
        title->setAlignment(Qt::AlignCenter);
        title->setText(param.title);
        column->addWidget(title);
    }
    auto* label = new QLabel(dialog);
    label->setObjectName(QStringLiteral("indicator_dialog_text"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // A framed label measures its height for an indent wider than the one
    // it draws with: a line too many, a cut the width does not show.
    label->setIndent(0);
    label->setText(text);
    if (question)
        label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (int i = 0; i < buttons.size(); ++i) {
        auto* button = new QPushButton(buttons.at(i), dialog);
        button->setObjectName(QStringLiteral("indicator_dialog_button_%1").arg(i));
        // Return is the last button's, unless Tab moved the focus to another.
        button->setAutoDefault(false);
        kivo_focus_ring::drawOver(button);
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog, buttonFunc, i] {
            markAnswered(dialog);
            if (buttonFunc)
                buttonFunc(i);
            closeDialog(dialog);
        });
        row->addWidget(button);
        if (i == buttons.size() - 1)
            kivo_return_key::clickOnReturn(dialog, button);
    }
    // Escape answers as the first of several buttons, the cancel, does.
    if (buttons.size() > 1) {
        QObject::connect(dialog, &QDialog::rejected, dialog, [dialog, buttonFunc] {
            if (dialog->property(kAnsweredProperty).toBool())
                return;
            markAnswered(dialog);
            if (buttonFunc)
                buttonFunc(0);
        });
    }
    if (question)
        row->addStretch();
    column->addLayout(row);
    // A Chinese or Japanese text wider than a line is cut between its words:
    // the label's own wrapping splits them (反/映, 生/效). Measured in the font
    // the style gives it in the dialog.
    dialog->ensurePolished();
    label->ensurePolished();
    const QFontMetrics metrics(label->font());
    if (phrase_breaks::hasChineseOrJapanese(text) &&
        metrics.horizontalAdvance(text) > kDialogTextWidth) {
        label->setText(phrase_breaks::breakAtPhrases(text, metrics, kDialogTextWidth));
        int widest = 0;
        for (const QString& line : label->text().split(QLatin1Char('\n')))
            widest = qMax(widest, metrics.horizontalAdvance(line) + 1);
        // Its lines are its own: the label's padding beside them, so that
        // its own wrapping never cuts one again.
        const QMargins padding = label->contentsMargins();
        label->setMinimumWidth(widest + padding.left() + padding.right() + 2 * label->margin());
    }
    // Answered, it hands the keys back to the window it was asked over, and
    // so the focus to the widget that had it: without a window manager
    // nobody else does.
    kivo_focus_return::returnFocusOnHide(dialog, parent);
    if (param.prepare)
        param.prepare(dialog);
    if (param.showImmediately)
        dialog->show();
    return dialog;
}

bool KivoIndicatorWrapper::hasDialog(QWidget* parent, const QString& identifier) {
    return !namedDialogs(parent, identifier).isEmpty();
}

void KivoIndicatorWrapper::hideDialog(QWidget* parent, const QString& identifier) {
    for (QDialog* dialog : namedDialogs(parent, identifier))
        closeDialog(dialog);
}

QMessageBox* KivoIndicatorWrapper::showMessageBox(QWidget* parent,
                                                  const QString& text,
                                                  const QString& title,
                                                  const QString& detail,
                                                  bool modal) {
    auto* box = new QMessageBox(parent);
    box->setObjectName(QStringLiteral("indicator_message_box"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setWindowTitle(title);
    if (!detail.isEmpty())
        box->setInformativeText(detail);
    box->setModal(modal);
    box->show();
    return box;
}
