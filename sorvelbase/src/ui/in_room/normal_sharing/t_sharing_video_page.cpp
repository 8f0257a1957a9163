/*
 * Sets up a video window around one player, then takes its source through attachSource, the same
 * path a later change of source uses. Attaching hands the source to the player and links its close
 * action to the hidden title bar's button. m_closeLink holds that link so that the next attach or
 * the destructor can cut it.
 */
#include "ui/in_room/normal_sharing/t_sharing_video_page.h"

#include <QAction>
#include <QLayout>
#include <QMouseEvent>
#include <QToolButton>

#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "platform/widget_toolkit/kivo_title_bar.h"

namespace sorvel {
namespace inroom {
namespace ui {

namespace {

constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 180;

}  // namespace

TSharingVideoPage::TSharingVideoPage(QSharedPointer<KivoVideoSourceModel> source,
                                     QWidget* surface,
                                     bool fill,
                                     KivoWindow::Flags flags,
                                     QObject* parent)
    : KivoWindow(QStringLiteral("video_subwindow"),
                 flags,
                 qobject_cast<QWidget*>(parent),
                 1) {
    int minimumHeight = kMinimumHeight;
    if (!source.isNull()) {
        const QSize resolution = source->currentResolution();
        // The minimum height follows the source's shape, cut to whole pixels: 640x480 gives 320 *
        // 480 / 640 = 240. An empty size could divide by zero, so it keeps the default.
        if (!resolution.isNull() && !resolution.isEmpty())
            minimumHeight = int(double(kMinimumWidth) * resolution.height() / resolution.width());
    }
    setMinimumSize(kMinimumWidth, minimumHeight);
    setFixedAspectRatio(QSize(-1, -1));
    if (layout() != nullptr)
        layout()->setContentsMargins(1, 1, 1, 1);
    // The page's close button, hidden: only the source's close action uses it.
    auto* bar = new KivoTitleBar(this, this, true);
    bar->hide();
    setTitleBar(bar);
    m_player = new KivoVideoSourcePlayer(this, surface);
    m_player->setObjectName(QStringLiteral("video_player"));
    // A tile, not a scrolled view: the zoom page around it scrolls.
    m_player->setFrameShape(QFrame::NoFrame);
    m_player->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_player->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_player->setFitMode(fill ? KivoVideoSourcePlayer::kFitModeAspectFill
                              : KivoVideoSourcePlayer::kFitModeAspectFit);
    setupCentralWidget(m_player, true);
    // Last, since it needs both the player and the title bar; a null source changes nothing here.
    attachSource(source);
}

TSharingVideoPage::~TSharingVideoPage() {
    unlinkCloseAction();
}

void TSharingVideoPage::attachSource(QSharedPointer<KivoVideoSourceModel> source) {
    if (source.isNull() || m_player == nullptr || source == attachedSource())
        return;
    // Cut first, or the old source's close action would go on clicking this page's button.
    unlinkCloseAction();
    m_player->attach(source);
    m_player->enableVideoRender(source->isPresented());
    // Signal to signal: the action makes the button emit clicked, so its listeners run although
    // the bar is hidden. Without a close action m_closeLink stays empty.
    if (QAction* close = source->closeAction(); close != nullptr && titleBar() != nullptr)
        m_closeLink = connect(close, &QAction::triggered, titleBar()->closeButton(),
                              &QToolButton::clicked);
}

QSharedPointer<KivoVideoSourceModel> TSharingVideoPage::attachedSource() const {
    return m_player == nullptr ? QSharedPointer<KivoVideoSourceModel>() : m_player->attachedSource();
}

void TSharingVideoPage::mouseDoubleClickEvent(QMouseEvent* event) {
    // QWidget's handler passes the event to mousePressEvent, which may ignore it; accepting
    // afterwards keeps it from the parent.
    QWidget::mouseDoubleClickEvent(event);
    event->accept();
}

void TSharingVideoPage::unlinkCloseAction() {
    if (m_closeLink)
        disconnect(m_closeLink);
    m_closeLink = {};
}

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
