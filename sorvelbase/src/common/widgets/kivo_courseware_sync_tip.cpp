/*
 * Builds the bar once in the constructor as nested rows: a container holding the caption, a
 * progress box with the step, slash and total labels, and the close button. onOpenSyncChanged()
 * later finds the count labels by object name, rewrites them and resizes outward from label to
 * bar. The close button emits stopSyncOpenStateRequest() before closing, whereas closeTip() closes
 * without the signal.
 */
#include "common/widgets/kivo_courseware_sync_tip.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

QLabel* plainLabel(const QString& text, QWidget* parent, const QString& name = QString()) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setObjectName(name);
    return label;
}

QHBoxLayout* row(QWidget* owner, int spacing) {
    auto* layout = new QHBoxLayout(owner);
    layout->setSpacing(spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// Fixes the width to the current text in the current font, so it has to run again after each
// change of text: a fixed width does not follow setText().
void fitToText(QLabel* label) {
    label->setFixedWidth(QFontMetrics(label->font()).horizontalAdvance(label->text()));
}

}  // namespace

KivoCoursewareSyncTip::KivoCoursewareSyncTip(QWidget* parent) : KivoWidget(parent) {
    setObjectName(QStringLiteral("courseware_sync"));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setFixedHeight(34);
    // The bar's room to grow, 346 - 314 = 32 pixels, equals that of the progress box below, 72 -
    // 40.
    setMinimumWidth(314);
    setMaximumWidth(346);

    auto* container = new QWidget(this);
    container->setObjectName(QStringLiteral("container_open_sync_tip"));
    container->setFixedHeight(34);
    container->setMinimumWidth(314);
    container->setMaximumWidth(346);
    row(this, 0)->addWidget(container);
    QHBoxLayout* content = row(container, 8);
    // Replaces the zero margins row() has just set.
    content->setContentsMargins(20, 0, 14, 0);

    auto* progress = new QWidget(container);
    progress->setObjectName(QStringLiteral("container_progress"));
    progress->setMinimumWidth(40);
    progress->setMaximumWidth(72);
    progress->setFixedHeight(34);
    QHBoxLayout* counts = row(progress, 0);
    counts->addWidget(plainLabel(QStringLiteral("0"), progress, QStringLiteral("label_open_step")));
    QLabel* slash = plainLabel(QStringLiteral("/"), progress);
    fitToText(slash);
    counts->addWidget(slash);
    counts->addWidget(plainLabel(QStringLiteral("0"), progress, QStringLiteral("label_open_total")));

    auto* closeHolder = new QWidget(container);
    closeHolder->setFixedHeight(34);
    closeHolder->setAttribute(Qt::WA_TranslucentBackground);
    closeHolder->setStyleSheet(QStringLiteral("background-color: transparent; border:none;"));
    auto* closeButton = new KivoToolButton(QStringLiteral("button_open_sync_close"), closeHolder);
    closeButton->setIconName(Theme::Icon::kGeneralClose);
    row(closeHolder, 0)->addWidget(closeButton);
    connect(closeButton, &QToolButton::clicked, this, [this] {
        emit stopSyncOpenStateRequest();
        close();
    });

    // The counts stand in their own labels right after the text, in the
    // place of its placeholder.
    content->addWidget(
        plainLabel(KivoWordings::m_file_opened_count_tips_p.arg(QString()).trimmed(), container));
    content->addWidget(progress);
    content->addWidget(closeHolder);
}

void KivoCoursewareSyncTip::onOpenSyncChanged(int step, int total) {
    auto* progress = findChild<QWidget*>(QStringLiteral("container_progress"));
    auto* stepLabel = findChild<QLabel*>(QStringLiteral("label_open_step"));
    auto* totalLabel = findChild<QLabel*>(QStringLiteral("label_open_total"));
    // Unless all three parts are found nothing is changed, so the counts are not left half
    // updated.
    if (progress == nullptr || stepLabel == nullptr || totalLabel == nullptr)
        return;
    stepLabel->setText(QString::number(step));
    totalLabel->setText(QString::number(total));
    // Order matters: the labels get their new widths first, then the progress box takes its size
    // from them, then the bar from its content, the last two within their minimum and maximum
    // widths.
    fitToText(stepLabel);
    fitToText(totalLabel);
    progress->adjustSize();
    adjustSize();
}

void KivoCoursewareSyncTip::closeTip() {
    close();
}
