/*
 * Builds the whole row of live controls once, in the constructor, and afterwards only keeps state
 * for it. Its owner, TScreenShareToolBar, sets its height, hides it in bars of the meeting type
 * and passes the two enable flags down, which are stored here as members. The button and the
 * status label are handed out as plain pointers that stay owned by this frame.
 */
#include "ui/in_room/screen_share/t_screen_share_live_navigation_bar.h"

#include <QHBoxLayout>
#include <QLabel>

#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace sorvel::inroom::ui {

TScreenShareLiveNavigationBar::TScreenShareLiveNavigationBar(QWidget* parent)
    : QFrame(parent),
      m_liveButton(new KivoToolButton(QStringLiteral("live_btn"), this)),
      m_divider(new QLabel(this)),
      m_lamp(new QLabel(this)),
      m_statusLabel(new QLabel(KivoWordings::m_live_pause, this)) {
    m_liveButton->setText(KivoWordings::m_start_live);
    m_liveButton->setCheckable(false);
    // A fixed width keeps the parts to the right in place whatever the caption.
    m_liveButton->setFixedSize(71, 30);
    connect(m_liveButton, &QToolButton::clicked, this,
            &TScreenShareLiveNavigationBar::onLiveSwitchBtnClicked);
    m_divider->setObjectName(QStringLiteral("divider_line"));
    m_divider->setFrameShape(QFrame::VLine);
    m_divider->setFrameShadow(QFrame::Plain);
    m_divider->setFixedHeight(16);
    m_divider->setContentsMargins(10, 0, 10, 0);
    m_lamp->setObjectName(QStringLiteral("live_status_lamp"));
    m_lamp->setFixedSize(6, 6);
    m_statusLabel->setObjectName(QStringLiteral("live_status_label"));
    m_statusLabel->setFixedHeight(30);
    m_statusLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setObjectName(QStringLiteral("live_navigation_bar"));
    // The layout adds the frame's own margins to its zero ones, so the row starts 14 px in.
    setContentsMargins(14, 0, 14, 0);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_liveButton);
    row->addWidget(m_divider);
    row->addWidget(m_lamp);
    // Spacing is zero in this row, so this gap between lamp and label is given by hand.
    row->addSpacing(6);
    row->addWidget(m_statusLabel);
    QString sheet;
    // Without a sheet for this name the frame keeps the look it inherits.
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("screen_share_live_navigation_bar"),
                                                sheet))
        setStyleSheet(sheet);
}

void TScreenShareLiveNavigationBar::enableStartLive(bool enable) {
    m_startLiveEnabled = enable;
}

void TScreenShareLiveNavigationBar::enablePauseResumeLive(bool enable) {
    m_pauseResumeEnabled = enable;
}

void TScreenShareLiveNavigationBar::onLiveSwitchBtnClicked() {}

void TScreenShareLiveNavigationBar::onLiveStatusChanged(int) {}

}  // namespace sorvel::inroom::ui
