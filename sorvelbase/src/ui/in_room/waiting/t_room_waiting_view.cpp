#include "ui/in_room/waiting/t_room_waiting_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace sorvel {
namespace inroom {
namespace ui {

TRoomWaitingView::TRoomWaitingView(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("wait_view"));
    auto* title = new QLabel(KivoWordings::m_conference_waiting_view_title, this);
    title->setObjectName(QStringLiteral("title_label"));
    auto* description = new QLabel(KivoWordings::m_conference_waiting_view_desc, this);
    description->setObjectName(QStringLiteral("desc_info"));
    auto* leave = new KivoToolButton(QString(), this);
    leave->setObjectName(QStringLiteral("leave_room_btn"));
    leave->setText(KivoWordings::m_exit_conference_alert_title);
    leave->setFixedSize(114, 40);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(title, 0, Qt::AlignCenter);
    layout->addSpacing(15);
    layout->addWidget(description, 0, Qt::AlignCenter);
    layout->addSpacing(42);
    layout->addWidget(leave, 0, Qt::AlignCenter);
    layout->addStretch();
    connect(leave, &QToolButton::clicked, this, &TRoomWaitingView::leaveRoomRequest);
}

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
