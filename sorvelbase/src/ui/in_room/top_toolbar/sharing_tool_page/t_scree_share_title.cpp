#include "ui/in_room/top_toolbar/sharing_tool_page/t_scree_share_title.h"

#include <QHBoxLayout>
#include <QLabel>

#include "common/widgets/caption_fit.h"

namespace sorvel::inroom::ui {

TScreeShareTitle::TScreeShareTitle(QWidget* parent) : QFrame(parent), m_label(new QLabel(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("container_sharing_title"));
    setFixedHeight(32);
    m_label->setObjectName(QStringLiteral("label_sharing_title"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFixedHeight(32);
    m_label->setTextFormat(Qt::PlainText);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_label);
}

// Measured in the font the label shows, which its window's sheet gives it.
void TScreeShareTitle::fitText() {
    m_label->ensurePolished();
    const QFontMetrics metrics(m_label->font());
    QString shown = m_title;
    if (metrics.horizontalAdvance(shown) > m_maxWidth)
        shown = metrics.elidedText(shown, Qt::ElideMiddle, m_maxWidth);
    caption_fit::setShortened(m_label, m_title, shown);
    m_label->setFixedWidth(shown.isEmpty() ? 0 : caption_fit::labelWidth(m_label, shown));
}

void TScreeShareTitle::refit() {
    fitText();
    setFixedWidth(m_label->width());
    adjustSize();
}

void TScreeShareTitle::setDisplayTitle(const QString& title) {
    m_title = title;
    fitText();
    setVisible(m_shown && !m_title.isEmpty());
    setFixedWidth(m_label->width());
    adjustSize();
}

void TScreeShareTitle::showTitle(bool show) {
    m_shown = show;
    fitText();
    if (!m_label->text().isEmpty())
        setVisible(show);
    setFixedWidth(m_label->width());
    adjustSize();
}

}  // namespace sorvel::inroom::ui
