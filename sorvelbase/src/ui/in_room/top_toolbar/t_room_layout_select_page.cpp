/*
 * Builds the layout chooser as a stack of two mode pages above a sync row, with a part-transparent
 * mask that can cover both. Signals from either page and from the sync row are passed on as the
 * pop-up's own. Three flags, for sync permission, room syncing and multi-screen, feed one routine
 * that settles the row's height, its enabled state and the mask. That routine and the page switch
 * both refit the width. The window has no parent, so its creator must delete it.
 */
#include "ui/in_room/top_toolbar/t_room_layout_select_page.h"

#include <QGraphicsOpacityEffect>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "common/widgets/style_property.h"
#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_rounded_mask.h"
#include "ui/in_room/top_toolbar/t_room_layout_auto_sync_page.h"
#include "ui/in_room/top_toolbar/t_room_layout_mode_item.h"

namespace sorvel::inroom::ui {

TRoomLayoutSelectPage::TRoomLayoutSelectPage()
    : KivoWidget(QStringLiteral("top_toolbar"), nullptr),
      m_videoPage(new TRoomModePage),
      m_sharingPage(new TRoomModePage),
      m_stack(nullptr),
      m_syncPage(new TRoomLayoutAutoSyncPage),
      m_mask(nullptr) {
    setObjectName(QStringLiteral("layout_select_page"));
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);

    using namespace KivoGateway::Room;
    m_videoPage->addItem(KivoWordings::m_sync_layout_mode_gallery, kLayoutGallery);
    m_videoPage->addItem(KivoWordings::m_sync_layout_mode_speech, kLayoutSpeech);
    m_sharingPage->addItem(KivoWordings::m_sync_layout_mode_side_by_side, kLayoutSideBySide);
    m_sharingPage->addItem(KivoWordings::m_sync_layout_mode_embed, kLayoutEmbed);
    m_sharingPage->addItem(KivoWordings::m_sync_layout_mode_data_only, kLayoutDataOnly);
    for (TRoomModePage* page : {m_videoPage, m_sharingPage})
        connect(page, &TRoomModePage::layoutModeChanged, this,
                &TRoomLayoutSelectPage::layoutModeChanged);

    auto* container = new QWidget(this);
    m_stack = new QStackedLayout(container);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    m_stack->addWidget(m_videoPage);
    m_stack->addWidget(m_sharingPage);
    connect(m_syncPage, &TRoomLayoutAutoSyncPage::syncToRemote, this,
            &TRoomLayoutSelectPage::syncToRemote);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(container);
    box->addWidget(m_syncPage);

    // The mask is in no layout, so it is sized and placed by hand. It must exist before the first
    // update below, which dereferences it.
    m_mask = new QWidget(this);
    m_mask->setObjectName(QStringLiteral("layout_select_page_mask"));
    auto* effect = new QGraphicsOpacityEffect(m_mask);
    effect->setOpacity(0.4);
    m_mask->setGraphicsEffect(effect);

    // A pop-up of its own: the room window's sheet does not reach it. Set
    // first: its fonts are those the width is fitted to.
    sorvel_style::applyThemeSheet(this, objectName());
    updateSyncWidgetAndMask();
    setDisplayMode(kDisplayVideo);
    setCornerRadius();
    // Qt runs direct connections in the order they were made. This one dates from the constructor,
    // so the pop-up closes before handlers that its creator connects later.
    connect(this, &TRoomLayoutSelectPage::layoutModeChanged, this, &QWidget::close);
}

void TRoomLayoutSelectPage::setLayoutMode(const KivoGateway::Room::LayoutMode& mode) {
    m_videoPage->setLayoutMode(mode);
    m_sharingPage->setLayoutMode(mode);
}

void TRoomLayoutSelectPage::setRemoteLayoutSyncingState(bool syncing) {
    m_roomSyncing = syncing;
    m_syncPage->setChecked(syncing);
    updateSyncWidgetAndMask();
}

void TRoomLayoutSelectPage::setCanSyncLayout(bool can) {
    m_canSync = can;
    updateSyncWidgetAndMask();
}

void TRoomLayoutSelectPage::setIsMultiScreen(bool multiScreen) {
    m_multiScreen = multiScreen;
    updateSyncWidgetAndMask();
}

void TRoomLayoutSelectPage::setDisplayMode(const DisplayMode& mode) {
    m_displayMode = mode;
    // 0 and 1 follow the order in which the constructor added the two pages.
    m_stack->setCurrentIndex(mode == kDisplaySharing ? 1 : 0);
    fitWidth();
}

void TRoomLayoutSelectPage::fitWidth() {
    // The Part's widths hold for short titles; a longer title or sync text
    // widens the pop-up rather than being cut.
    int width = m_displayMode == kDisplaySharing ? kSharingWidth : kVideoWidth;
    width = qMax(width,
                 (m_displayMode == kDisplaySharing ? m_sharingPage : m_videoPage)->fitItems());
    // A hidden row has a fixed height of 0, so its text does not count. The height must therefore
    // be set before the width is fitted.
    if (m_syncPage->maximumHeight() > 0)
        width = qMax(width, m_syncPage->fitTitle());
    setFixedWidth(width);
    m_mask->resize(size());
    setCornerRadius();
}

void TRoomLayoutSelectPage::showWithMode(const DisplayMode& mode) {
    setDisplayMode(mode);
    show();
}

void TRoomLayoutSelectPage::updateSyncWidgetAndMask() {
    // On a single screen, syncing without permission shows the row disabled and puts the mask up;
    // with permission the row is enabled and the mask stays down. On several screens syncing alone
    // decides both, and the row is disabled either way.
    const bool rowShown = m_multiScreen ? m_roomSyncing : (m_canSync || m_roomSyncing);
    m_syncPage->setFixedHeight(rowShown ? TRoomLayoutAutoSyncPage::kHeight : 0);
    m_syncPage->setSyncEnable(m_multiScreen ? false : m_canSync);
    fitWidth();
    adjustSize();
    m_mask->resize(size());
    m_mask->move(0, 0);
    m_mask->raise();
    m_mask->setVisible(m_multiScreen ? m_roomSyncing : (m_roomSyncing && !m_canSync));
}

void TRoomLayoutSelectPage::setCornerRadius() {
    setMask(kivo_rounding::roundedMask(size(), 4));
}

}  // namespace sorvel::inroom::ui
