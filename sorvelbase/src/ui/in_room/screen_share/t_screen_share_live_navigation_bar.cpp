#include "ui/in_room/screen_share/t_screen_share_live_navigation_bar.h"

#include <QHBoxLayout>
#include <QLabel>

#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace sorvel::inroom::ui {

namespace {

constexpr int kRowHeight = 30;

QLabel* makeLabel(const QString& text, const char* objectName, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

TScreenShareLiveNavigationBar::TScreenShareLiveNavigationBar(QWidget* parent)
    : QFrame(parent),
      m_liveButton(new KivoToolButton(QStringLiteral("live_btn"), this)),
      m_divider(makeLabel(QString(), "divider_line", this)),
      m_statusLamp(makeLabel(QString(), "live_status_lamp", this)),
      m_statusLabel(makeLabel(KivoWordings::m_live_pause, "live_status_label", this)),
      m_timeLabel(makeLabel(QStringLiteral("00:00"), "live_time_label", this)) {
    m_liveButton->setText(KivoWordings::m_start_live);
    m_liveButton->setCheckable(false);
    m_liveButton->setFixedSize(71, kRowHeight);
    m_liveButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_liveButton->setContentsMargins(0, 0, 0, 0);
    connect(m_liveButton, &QToolButton::clicked, this,
            &TScreenShareLiveNavigationBar::onLiveSwitchBtnClicked);

    m_divider->setFrameShape(QFrame::VLine);
    m_divider->setFrameShadow(QFrame::Plain);
    m_divider->setFixedHeight(16);
    m_divider->setContentsMargins(10, 0, 10, 0);

    m_statusLamp->setFixedSize(6, 6);

    m_statusLabel->setFixedHeight(kRowHeight);
    m_statusLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_statusLabel->setContentsMargins(0, 0, 0, 0);

    m_timeLabel->setVisible(false);
    m_timeLabel->setFixedHeight(kRowHeight);
    m_timeLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_timeLabel->setContentsMargins(10, 0, 0, 0);

    setObjectName(QStringLiteral("live_navigation_bar"));
    setContentsMargins(14, 0, 14, 0);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_liveButton);
    row->addWidget(m_divider);
    row->addWidget(m_statusLamp);
    row->addSpacing(6);
    row->addWidget(m_statusLabel);
    row->addWidget(m_timeLabel);

    QString sheet;
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("screen_share_live_navigation_bar"),
                                                sheet))
        setStyleSheet(sheet);
    m_timeLabel->clear();
}

void TScreenShareLiveNavigationBar::enableStartLive(bool enable) {
    m_startLiveEnabled = enable;
    updateLiveButtonVisible();
}

void TScreenShareLiveNavigationBar::enablePauseResumeLive(bool enable) {
    m_pauseResumeEnabled = enable;
    updateLiveButtonVisible();
}

// The bar tracks no live state (it stays 0), so nothing here changes what
// the row shows.
void TScreenShareLiveNavigationBar::updateLiveButtonVisible() {
    if (m_liveState == 0)
        return;
    m_liveButton->setVisible(m_liveState == ITRoomStatusService::kRoomStatusNotStarted
                                 ? m_startLiveEnabled
                                 : m_pauseResumeEnabled);
}

void TScreenShareLiveNavigationBar::setLiveState(ITRoomStatusService::RoomStatus) {}

void TScreenShareLiveNavigationBar::changeLiveStateFailureNotify(
    ScreenShareToolBar::LiveStateChangedType,
    int,
    const QString&) {}

void TScreenShareLiveNavigationBar::onLiveSwitchBtnClicked() {}

void TScreenShareLiveNavigationBar::onLiveStatusChanged(int) {}

void TScreenShareLiveNavigationBar::onLiveDurationChanged(uint, QString format) {
    if (m_timeLabel->isVisible())
        m_timeLabel->setText(format);
}

}  // namespace sorvel::inroom::ui
