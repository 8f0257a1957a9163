#include "platform/widget_toolkit/kivo_indicator_wrapper.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

int g_durationMs = KivoIndicatorWrapper::kDefaultDurationMs;

}  // namespace

QLabel* KivoIndicatorWrapper::showTextHUD(QWidget* target,
                                          const QString& text,
                                          QPoint offset,
                                          bool) {
    if (target == nullptr)
        return nullptr;
    auto* label = new QLabel(target);
    label->setObjectName(QStringLiteral("text_hud"));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(
        QStringLiteral("QLabel#text_hud { background-color: rgba(0, 0, 0, 180); color: white; "
                       "border-radius: 4px; padding: 6px 12px; }"));
    label->adjustSize();
    QRect geometry = label->rect();
    geometry.moveCenter(target->rect().center() + offset);
    label->move(geometry.topLeft());
    label->show();
    label->raise();
    QTimer::singleShot(g_durationMs, label, &QObject::deleteLater);
    return label;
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
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("indicator_dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(param.title);
    dialog->setModal(param.modal);
    auto* column = new QVBoxLayout(dialog);
    auto* label = new QLabel(dialog);
    label->setObjectName(QStringLiteral("indicator_dialog_text"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    column->addWidget(label);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (int i = 0; i < buttons.size(); ++i) {
        auto* button = new QPushButton(buttons.at(i), dialog);
        button->setObjectName(QStringLiteral("indicator_dialog_button_%1").arg(i));
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog, buttonFunc, i] {
            if (buttonFunc)
                buttonFunc(i);
            dialog->close();
        });
        row->addWidget(button);
    }
    column->addLayout(row);
    dialog->show();
    return dialog;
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
