#include "old_controllers/settings/kivo_hot_key_label.h"

#include <QHBoxLayout>
#include <QLabel>

KivoHotKeyLabelPrivate::KivoHotKeyLabelPrivate(KivoHotKeyLabel* label) : q(label) {
    widths = {{QStringLiteral("Page up"), 60}, {QStringLiteral("Page down"), 78},
              {QStringLiteral("Fn+Up"), 52},   {QStringLiteral("Fn+Down"), 68},
              {QStringLiteral("Fn+Left"), 68}, {QStringLiteral("Fn+Right"), 68},
              {QStringLiteral("Home"), 48},    {QStringLiteral("End"), 34},
              {QStringLiteral("Tab"), 34},     {QStringLiteral("Enter"), 48},
              {QStringLiteral("Space"), 48},   {QStringLiteral("Esc"), 34}};
    layout = new QHBoxLayout(label);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    label->setContentsMargins(0, 0, 0, 0);
}

int KivoHotKeyLabelPrivate::widthOf(const QString& key) const {
    const auto known = widths.constFind(key);
    if (known != widths.constEnd())
        return known.value();
    int width = 22;
    if (key.contains(QLatin1String("Ctrl")))
        width = 50;
    if (key.contains(QLatin1String("Delete")))
        width = 50;
    if (key.contains(QLatin1String("Command")))
        width = 90;
    return width;
}

void KivoHotKeyLabelPrivate::adjustWidth(const QString& key) {
    q->setFixedSize(widthOf(key), kHeight);
}

KivoHotKeyLabel::KivoHotKeyLabel(QWidget* parent)
    : QFrame(parent), d(new KivoHotKeyLabelPrivate(this)) {
    setObjectName(QStringLiteral("hotkey_label"));
}

KivoHotKeyLabel::~KivoHotKeyLabel() = default;

void KivoHotKeyLabel::setKey(const QString& key) {
    while (QLayoutItem* item = d->layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_key = key;
    d->layout->addStretch();
    d->adjustWidth(key);
    auto* text = new QLabel(key, this);
    text->setAlignment(Qt::AlignCenter);
    text->setMargin(0);
    d->layout->addWidget(text);
    d->layout->addStretch();
}
