#include "ui/in_room/top_toolbar/t_room_layout_select_button.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>

#include "common/widgets/style_property.h"
#include "platform/widget_toolkit/kivo_mouse_area.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace sorvel::inroom::ui {

namespace {

constexpr int kHeight = 20;
constexpr int kLeastWidth = 90;
// Between the icon and the title, and the title and its arrow: a title as
// wide as the button still stands clear of both.
constexpr int kGap = 6;

}  // namespace

TRoomLayoutSelectButton::TRoomLayoutSelectButton(QWidget* parent)
    : QWidget(parent),
      m_title(new QLabel(this)),
      m_left(new KivoToolButton(QStringLiteral("layout_select_button_left"), this)),
      m_right(new KivoToolButton(QStringLiteral("layout_select_button_right"), this)) {
    setObjectName(QStringLiteral("top_toolbar_layout_select_button"));
    // A longer title widens the button rather than being cut.
    setFixedHeight(kHeight);
    setMinimumWidth(kLeastWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_left->setFixedSize(12, 12);
    m_left->setCheckable(true);
    m_left->setIconName(QString::fromLatin1(Theme::Icon::kScheduleDayScheduleArrowDown));
    m_right->setFixedSize(12, 12);
    m_right->setCheckable(true);
    m_right->setIconName(QString::fromLatin1(Theme::Icon::kSyncLayoutToolBarDownArrow));
    m_title->setObjectName(QStringLiteral("top_toolbar_layout_select_button_title"));
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_title->setTextFormat(Qt::PlainText);
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(m_left, 0, Qt::AlignVCenter);
    box->addSpacing(kGap);
    box->addWidget(m_title, 0, Qt::AlignVCenter);
    box->addSpacing(kGap);
    box->addStretch();
    box->addWidget(m_right, 0, Qt::AlignVCenter);
    updateTitleStyle();

    // A transparent cover takes the pointer for the whole button.
    m_cover = new QWidget(this);
    m_cover->setGeometry(rect());
    m_cover->raise();
    auto* area = new KivoMouseArea(m_cover);
    area->setEnterFunction([this] {
        for (QWidget* part : {static_cast<QWidget*>(m_left), static_cast<QWidget*>(m_right),
                              static_cast<QWidget*>(m_title)}) {
            QEnterEvent enter{QPointF(), QPointF(), QPointF()};
            QApplication::sendEvent(part, &enter);
        }
        onHoverChanged(true);
    });
    area->setLeaveFunction([this] {
        for (QWidget* part : {static_cast<QWidget*>(m_left), static_cast<QWidget*>(m_right),
                              static_cast<QWidget*>(m_title)}) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(part, &leave);
        }
        onHoverChanged(false);
    });
    area->setClickFunction([this] { emit clicked(); });
}

void TRoomLayoutSelectButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_cover->setGeometry(rect());
}

void TRoomLayoutSelectButton::setTitle(const QString& title) {
    m_title->setText(title);
}

QString TRoomLayoutSelectButton::title() const {
    return m_title->text();
}

void TRoomLayoutSelectButton::setLayoutIcon(const QString& iconName) {
    m_left->setIconName(iconName);
}

QString TRoomLayoutSelectButton::layoutIcon() const {
    return m_left->iconName();
}

void TRoomLayoutSelectButton::setPageOpenState(bool open) {
    m_left->setChecked(open);
    m_right->setIconName(QString::fromLatin1(open ? Theme::Icon::kSyncLayoutToolBarUpArrow
                                                  : Theme::Icon::kSyncLayoutToolBarDownArrow));
    m_right->setChecked(open);
    m_state = open ? 2 : 0;
    updateTitleStyle();
}

void TRoomLayoutSelectButton::onHoverChanged(bool hovered) {
    m_state = hovered ? 1 : 0;
    updateTitleStyle();
}

void TRoomLayoutSelectButton::updateTitleStyle() {
    sorvel_style::setStyleProperty(m_title, "button_state", m_state);
}

}  // namespace sorvel::inroom::ui
