/*
 * Puts an icon, an edit field and a clear button in a row and turns their signals into request and
 * clear. onEdited, clearSearch and setText each set the clear button's visibility themselves, so a
 * text set directly on lineEdit() leaves that button as it was.
 */
#include "platform/widget_toolkit/kivo_search_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

constexpr int kIconSize = 16;

}  // namespace

KivoSearchWidget::KivoSearchWidget(const QString& iconName, const QString& clearButtonName, QWidget* parent)
    : QWidget(parent) {
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("search_icon"));
    m_icon->setFixedSize(kIconSize, kIconSize);
    // Stretches a picture of another size to the label's fixed 16 x 16.
    m_icon->setScaledContents(true);
    m_icon->setPixmap(KivoThemer::instance()->truncateIcon(iconName));

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("search_edit"));
    m_edit->setFrame(false);
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);

    m_clear = new KivoToolButton(clearButtonName, this);
    m_clear->setIconName(QLatin1String(Theme::Icon::kGeneralClose));
    m_clear->setIconSize(QSize(kIconSize, kIconSize));
    m_clear->setFixedSize(kIconSize + 4, kIconSize + 4);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->hide();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(8);
    layout->addWidget(m_icon);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_clear);

    // textEdited, unlike textChanged, is not emitted by setText or clear on the field. That keeps
    // setText silent and stops clearSearch from emitting clear() twice.
    connect(m_edit, &QLineEdit::textEdited, this, &KivoSearchWidget::onEdited);
    connect(m_edit, &QLineEdit::returnPressed, this, &KivoSearchWidget::onReturn);
    connect(m_clear, &QToolButton::clicked, this, &KivoSearchWidget::clearSearch);
}

void KivoSearchWidget::setPlaceholderText(const QString& text) {
    m_edit->setPlaceholderText(text);
}

QString KivoSearchWidget::placeholderText() const {
    return m_edit->placeholderText();
}

QString KivoSearchWidget::text() const {
    return m_edit->text();
}

void KivoSearchWidget::setText(const QString& text) {
    m_edit->setText(text);
    m_clear->setVisible(!text.isEmpty());
}

void KivoSearchWidget::clearSearch() {
    // Read before the field is emptied; a call on an empty field then emits nothing.
    const bool held = !m_edit->text().isEmpty();
    m_edit->clear();
    m_clear->hide();
    if (held)
        emit clear();
}

void KivoSearchWidget::onEdited(const QString& text) {
    // Blanks count as text here, so the button shows for them although onReturn ignores them.
    m_clear->setVisible(!text.isEmpty());
    if (text.isEmpty())
        emit clear();
}

void KivoSearchWidget::onReturn() {
    // The field keeps what was typed: " abc " stays there while request carries "abc".
    const QString keyword = m_edit->text().trimmed();
    if (!keyword.isEmpty())
        emit request(keyword);
}
