/*
 * Builds the picker dialog and keeps one tile chosen among those it shows. Entries come in through
 * initFlowLayout(), which names each tile after its thumbnail ID; later pictures, icons and titles
 * find their tile by that name. Clicks and selectItem() meet in onItemClicked(), which moves the
 * choice, and the share button sends the chosen ID out as a signal. The dialog starts no share
 * itself: it reports choices and cancels to its owner. Before a list is filled in again,
 * cleanAllItem() has to remove the old tiles.
 */
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_ns_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/wordings/kivo_wordings.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_live_pointers.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_thumbnail_view_item.h"
#include "platform/widget_toolkit/kivo_escape_key.h"
#include "platform/widget_toolkit/kivo_flowlayout.h"
#include "platform/widget_toolkit/kivo_float_scroll_bar.h"
#include "platform/widget_toolkit/kivo_return_key.h"
#include "platform/widget_toolkit/kivo_spinner.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_translucency.h"
#include "platform/widget_toolkit/kivo_unblended_rounding.h"
#include "platform/widget_toolkit/kivo_window_shadow_effect.h"

namespace {

// The list is as wide as the content, and the three heights add up to the content's 504 pixels.
constexpr int kWidth = 720;
constexpr int kTitleHeight = 35;
constexpr int kListHeight = 401;
constexpr int kBottomHeight = 68;
constexpr int kIconSize = 20;

// The key that ties an ID to its tile: ID 7 gives "thumbnailitem7". Creation and lookup must both
// use it.
QString tileName(qint64 id) {
    return QStringLiteral("thumbnailitem%1").arg(id);
}

}  // namespace

// Where drawPixmap() puts a tile's picture: it starts 12 pixels in from the left and top and ends
// at 188 and 111.
const QRectF KivoShareThumbnailNSWindow::kThumbnailArea(12, 12, 176, 99);

KivoShareThumbnailNSWindow::KivoShareThumbnailNSWindow(QWidget* parent, KivoWindow::Flags flags)
    : KivoWindow(QStringLiteral("share_thumbnail_mac"), flags, parent, 1) {
    // A dialog, not a tool tip: it takes the keyboard when it opens.
    setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
    const int margin = KivoWindowShadowEffect::toLimitedBlurRadius(16, false);
    setDragable(true);
    // Closing also destroys the window, so an owner must hold it by a guarded pointer or listen
    // for destroyed.
    setDeleteOnClose(true);
    setWindowModality(Qt::ApplicationModal);
    setupCentralWidget(new QWidget, true);
    QWidget* central = centralWidget();

    auto* main = new QWidget(central);
    main->setObjectName(QStringLiteral("main_container"));

    auto* title = new QWidget(main);
    title->setObjectName(QStringLiteral("share_thumbnailwindow_title"));
    title->setFixedHeight(kTitleHeight);
    m_closeButton = new KivoToolButton(QStringLiteral("close_button"), title);
    m_closeButton->setIconName(Theme::Icon::kShareThumbnailWindowClose);
    m_closeButton->setFixedSize(18, 18);
    // The cancel goes out before the window closes (and is destroyed).
    connect(m_closeButton, &QToolButton::clicked, this, &KivoShareThumbnailNSWindow::cancelRequest);
    // Connected second on purpose: Qt calls slots in the order in which they were connected.
    connect(m_closeButton, &QToolButton::clicked, this, &QWidget::close);
    // Escape goes through the button, so it sends the same cancel before closing as a click does.
    kivo_escape_key::clickOnEscape(m_closeButton);
    auto* titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("title_label"));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setText(KivoWordings::m_screen_share);
    setWindowTitle(titleLabel->text());
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setSpacing(0);
    titleRow->setContentsMargins(0, 0, 0, 0);
    // Balances the right side, where the 18-pixel button and the 10-pixel gap also take 28, so the
    // title sits in the middle of the window.
    titleRow->addSpacing(28);
    titleRow->addStretch();
    titleRow->addWidget(titleLabel);
    titleRow->addStretch();
    titleRow->addWidget(m_closeButton);
    titleRow->addSpacing(10);

    auto* scroll = new QScrollArea(main);
    scroll->setObjectName(QStringLiteral("thumbnail_scrollarea"));
    scroll->setFixedSize(kWidth, kListHeight);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* bar = new KivoFloatScrollBar(Qt::Vertical, scroll);
    bar->setFixedWidth(4);

    auto* container = new QWidget(scroll);
    container->setFixedWidth(kWidth);
    container->setObjectName(QStringLiteral("thumbnail_container_scrollarea"));
    m_flow = new KivoFlowlayout(QMargins(32, 18, 0, 0), 28, 18, container);
    container->setObjectName(QStringLiteral("thumbnail_container"));
    scroll->setWidget(container);

    auto* bottom = new QWidget(main);
    bottom->setObjectName(QStringLiteral("share_thumbnailwindow_bottom"));
    bottom->setFixedHeight(kBottomHeight);
    m_shareButton = new KivoToolButton(QStringLiteral("share_button"), bottom);
    m_shareButton->setFixedSize(146, 34);
    m_shareButton->setText(KivoWordings::m_screen_sharing_tool_begin);
    connect(m_shareButton, &QToolButton::clicked, this, &KivoShareThumbnailNSWindow::onBtnClick);
    // Return acts as a click on the share button and so confirms the current choice.
    kivo_return_key::clickOnReturn(this, m_shareButton);
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setSpacing(0);
    bottomRow->setContentsMargins(0, 10, 0, 10);
    bottomRow->addStretch();
    bottomRow->addWidget(m_shareButton);
    bottomRow->addStretch();

    auto* mainColumn = new QVBoxLayout(main);
    mainColumn->setSpacing(0);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    mainColumn->addWidget(title);
    mainColumn->addWidget(scroll);
    mainColumn->addWidget(bottom);

    auto* frame = new QHBoxLayout(central);
    frame->setSpacing(0);
    frame->addWidget(main);
    // The content is 720 × 504; the shadow is drawn in the margin around it
    // where windows are blended. Elsewhere the margin would be a black frame.
    kivo_translucency::fitShadowMargin(
        this, frame, new KivoWindowShadowEffect(this, margin, false, false), margin, [this](int side) {
            setFixedSize(kWidth + 2 * side, kTitleHeight + kListHeight + kBottomHeight + 2 * side);
        });

    // The body's corners (the style's radius) where the margin is gone.
    kivo_rounding::roundWhileUnblended(this, 8);
    m_spinner = new KivoSpinner(central, true, true);

    QString sheet;
    // If no style sheet is found, the window keeps the one it has.
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("share_thumbnail_window"), sheet))
        setStyleSheet(sheet);
}

KivoShareThumbnailNSWindow::~KivoShareThumbnailNSWindow() = default;

KivoSpinner* KivoShareThumbnailNSWindow::spinner() const {
    return m_spinner;
}

KivoThumbnailViewItem* KivoShareThumbnailNSWindow::item(qint64 id) const {
    // Searches the whole tree below the window, so it finds a tile whichever inner widget has
    // become its parent. Returns null for an ID without a tile, which the callers here test for.
    return findChild<KivoThumbnailViewItem*>(tileName(id));
}

QVector<KivoThumbnailViewItem*> KivoShareThumbnailNSWindow::items() const {
    return livePointers(m_items);
}

// Appends to whatever is already shown; an empty list adds nothing and leaves the choice as it
// was.
void KivoShareThumbnailNSWindow::initFlowLayout(const QVector<QVariantMap>& list) {
    for (int i = 0; i < list.size(); ++i) {
        const QVariantMap& entry = list.at(i);
        const QString title = entry.value(QStringLiteral("window_title")).toString();
        // The controller casts IDs to int in the same way before it updates a tile, so the names
        // agree even for large values: 4294967295 becomes -1 on both sides.
        const int id = static_cast<int>(entry.value(QStringLiteral("thumbnail_id")).toUInt());
        auto* tile = new KivoThumbnailViewItem(id, title, QPixmap(), this);
        tile->setObjectName(tileName(id));
        m_flow->addWidget(tile);
        m_items << tile;
        tile->installEventFilter(this);
        // The tile captured here is also the sender, so the connection ends with it and the lambda
        // can't run with a deleted tile.
        connect(tile, &KivoThumbnailViewItem::itemBtnClick, this,
                [this, tile] { onItemClicked(tile); });
        connect(tile, &KivoThumbnailViewItem::itemDbClick, this,
                &KivoShareThumbnailNSWindow::itemDbClicked);
        // The first entry starts out chosen, so the share button has an ID to send before the user
        // clicks anything. This also resets the choice after a rebuild.
        if (i == 0) {
            tile->itemBtn()->setChecked(true);
            m_current = tile;
            m_selectedId = tile->itemId();
        }
    }
}

void KivoShareThumbnailNSWindow::onItemClicked(KivoThumbnailViewItem* tile) {
    // The tiles' buttons don't exclude one another, so the previous one is unchecked by hand; when
    // the chosen tile is clicked again, this step is skipped.
    if (m_current && m_current != tile)
        m_current->itemBtn()->setChecked(false);
    // A click on the chosen tile toggled its button off; it stays the choice.
    tile->itemBtn()->setChecked(true);
    m_current = tile;
    m_selectedId = tile->itemId();
}

void KivoShareThumbnailNSWindow::selectItem(int id) {
    KivoThumbnailViewItem* tile = item(id);
    if (!tile)
        return;
    tile->itemBtn()->setChecked(true);
    // setChecked() does not emit a click, so the tile's signal is sent by hand. It leads to
    // onItemClicked(), which unchecks the previous tile and stores the new ID.
    emit tile->itemBtnClick(tile->itemId(), QString());
}

void KivoShareThumbnailNSWindow::onBtnClick() {
    // The window stays open here: the owner may still have to report a vanished target and rebuild
    // the list in it.
    emit shareScreenBtnClick(m_selectedId);
}

void KivoShareThumbnailNSWindow::updateThumbnailImage(qint64 id, const QPixmap& image) {
    // An update for an ID without a tile is dropped silently; that can happen for an entry that
    // was filtered out of the list.
    if (KivoThumbnailViewItem* tile = item(id))
        tile->itemBtn()->drawPixmap(image, kThumbnailArea);
}

void KivoShareThumbnailNSWindow::updateThumbnailIcon(qint64 id, const QPixmap& icon) {
    KivoThumbnailViewItem* tile = item(id);
    if (!tile)
        return;
    // Scaled to fit within 20 × 20 with its proportions kept: a 64 × 32 icon becomes 20 × 10.
    tile->itemIcon()->setPixmap(
        icon.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    tile->itemIcon()->show();
}

void KivoShareThumbnailNSWindow::updateItemTitle(int id, const QString& title) {
    if (KivoThumbnailViewItem* tile = item(id))
        tile->itemLabel()->setText(title);
}

void KivoShareThumbnailNSWindow::cleanAllItem() {
    // The tiles leave the view and the layout at once, but deleteLater() destroys them when
    // control is back in the event loop. New tiles can therefore exist beside the old ones for a
    // moment.
    for (const QPointer<KivoThumbnailViewItem>& tile : m_items) {
        if (!tile)
            continue;
        tile->hide();
        m_flow->removeWidget(tile);
        // Found by name until deleted: a rebuilt list with the same IDs
        // would otherwise reach the old tiles.
        tile->setObjectName(QString());
        tile->deleteLater();
    }
    // Drops the pointers now, without waiting for the deletions, so items() doesn't return tiles
    // that are on their way out.
    m_items.clear();
}

void KivoShareThumbnailNSWindow::showLoading(bool loading) {
    if (!m_spinner)
        return;
    if (loading)
        m_spinner->start();
    else
        m_spinner->stop();
}
