/*
 * Builds the window's widget tree and a QStateMachine, then turns the source lists given to
 * refreshPlayerView() into tiles, page buttons and a fixed window size. Button clicks and the
 * private request signals move the machine; entering the show-all or only-self state stores
 * displayMode and emits refreshRequest, and the next refreshPlayerView() call reads that mode to
 * pick the layout. For show-all, relayout() matches the number of tiles, updateShownRange()
 * corrects the page and attach() binds sources to tiles. shownSourceIds collects what was
 * attached, and a refresh ends by emitting it so that the streams can follow the display.
 */
#include "old_controllers/room_scene/sharing/desktop_video/kivo_desktop_video_window.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QHistoryState>
#include <QSignalTransition>
#include <QState>
#include <QStateMachine>
#include <QVBoxLayout>

#include "common/widgets/style_property.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/room_scene/sharing/desktop_video/kivo_desktop_video_window_p.h"
#include "old_controllers/room_scene/sharing/desktop_video/kivo_video_player_pool.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "old_controllers/video_player/surface/kivo_video_source_player_surface.h"
#include "platform/widget_toolkit/kivo_placed_tool_button.h"
#include "platform/widget_toolkit/kivo_theme_names.h"

namespace {

constexpr quint32 kWindowFlags = 1;
constexpr int kAspectRatioFlag = 1;
constexpr int kStripHeight = 24;
// Title strip and mode button, less the 2 pixels the host frame is smaller.
constexpr int kChromeHeight = 2 * kStripHeight;
constexpr int kHostShrink = 2;
constexpr int kTileSpacing = 2;
constexpr int kPageButtonSize = 30;
constexpr int kPageButtonInset = 10;

// Default role lookup: attach() calls isHost and isAdmin without a test, and calling an empty
// std::function would throw.
bool alwaysFalse(const QString&) {
    return false;
}

// A graphics effect can serve one widget at a time, and installing it on another takes it away
// from the first, so each call makes a new one. The alpha is 0.6 * 255 = 153.
void addShadow(QWidget* button) {
    auto* shadow = new QGraphicsDropShadowEffect(button);
    shadow->setColor(QColor(0, 0, 0, qRound(0.6 * 255)));
    shadow->setOffset(0, 1);
    shadow->setBlurRadius(6);
    button->setGraphicsEffect(shadow);
}

}  // namespace

KivoDesktopVideoWindowPrivate::KivoDesktopVideoWindowPrivate(KivoDesktopVideoWindow* window)
    : QObject(window), q(window), isHost(alwaysFalse), isAdmin(alwaysFalse) {}

KivoDesktopVideoWindow::KivoDesktopVideoWindow(QWidget* parent)
    : KivoWindow(QStringLiteral("video_window"), kWindowFlags, parent, kAspectRatioFlag),
      d(new KivoDesktopVideoWindowPrivate(this)) {
    setDeleteOnClose(true);

    auto* titleBar = new QWidget;
    auto* titleLayout = new QHBoxLayout(titleBar);
    titleLayout->addStretch();
    d->foldButton = new KivoPlacedToolButton(QString(), titleBar);
    titleLayout->addWidget(d->foldButton);
    titleLayout->setContentsMargins(0, 0, 5, 0);
    titleBar->setObjectName(QStringLiteral("titlebar"));
    titleBar->setFixedHeight(kStripHeight);
    d->foldButton->setAttribute(Qt::WA_TranslucentBackground);
    d->foldButton->setIconAlignment(Qt::AlignRight | Qt::AlignVCenter);
    d->foldButton->setIconVerticalOffset(3);
    d->foldButton->setContentsMargins(0, 0, 0, 6);

    d->container = new QWidget;
    d->container->setObjectName(QStringLiteral("video_container"));
    d->container->setContentsMargins(0, 0, 0, 0);
    d->playersLayout = new QVBoxLayout(d->container);
    d->playersLayout->setContentsMargins(0, 0, 0, 0);
    d->playersLayout->setSpacing(kTileSpacing);

    d->modeButton = new KivoPlacedToolButton(QString(), this);
    d->modeButton->setObjectName(QStringLiteral("display_mode"));
    d->modeButton->setIconName(Theme::Icon::kScreenSeatsDisplayAll);
    d->modeButton->setIconHorizontalOffset(55);
    d->modeButton->setIconTextSpacing(6);
    d->modeButton->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    d->modeButton->setIconAlignment(Qt::AlignRight | Qt::AlignVCenter);
    d->modeButton->setText(KivoWordings::m_expand_all);
    d->modeButton->setFixedSize(d->tileWidth, kStripHeight);
    d->modeButton->setCheckable(false);

    d->container->setStyleSheet(QStringLiteral("background:black;"));

    QWidget* central = centralWidget();
    auto* centralLayout = new QVBoxLayout(central);
    // Zero margins and spacing let the rows add up to the height that setContentHeight() fixes: 24
    // for the title strip, then the column, then 24 for the mode button.
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    centralLayout->addWidget(titleBar);
    centralLayout->addWidget(d->container);
    centralLayout->addWidget(d->modeButton);
    central->setContentsMargins(0, 0, 0, 0);

    // The page buttons are children of the window and belong to no layout, so
    // placePageButtonGeometry() can lay them over the tiles.
    d->pageUpButton = new KivoPlacedToolButton(QString(), this);
    d->pageDownButton = new KivoPlacedToolButton(QString(), this);
    d->pageUpButton->setIconName(Theme::Icon::kDesktopUpArrow);
    d->pageDownButton->setIconName(Theme::Icon::kDesktopDownArrow);
    d->pageUpButton->setObjectName(QStringLiteral("page_up"));
    d->pageDownButton->setObjectName(QStringLiteral("page_down"));
    d->pageUpButton->hide();
    d->pageDownButton->hide();
    // The shadow is limited to ratios of 1 and 2; at a fractional ratio such as 1.5 the page
    // buttons get no graphics effect.
    const qreal ratio = qApp->devicePixelRatio();
    if (qFuzzyCompare(ratio, 2.0) || qFuzzyCompare(ratio, 1.0)) {
        addShadow(d->pageUpButton);
        addShadow(d->pageDownButton);
    }
    // The window keeps no copy of the source list, so a click can only ask for a page turn; the
    // new page is worked out when disposePageTurn() is called with the full list.
    connect(d->pageUpButton, &QAbstractButton::clicked, this,
            [this] { emit videoPlayerPageTurnRequest(true); });
    connect(d->pageDownButton, &QAbstractButton::clicked, this,
            [this] { emit videoPlayerPageTurnRequest(false); });
    // The page buttons float over the column: they follow its geometry.
    d->container->installEventFilter(d);

    sorvel_style::applyThemeSheet(this, objectName());

    // The pool must exist before the machine runs, because entering a state asks for a refresh and
    // a refresh borrows tiles. Its size is fixed here: if setMaxDisplayCount() later raises the
    // limit, addPlayer() makes the extra tiles outside the pool.
    d->pool = new KivoVideoPlayerPool(d->maxDisplayCount, d->tileWidth, d->tileHeight, this);
    d->buildStateMachine();
    d->isHost = alwaysFalse;
    d->isAdmin = alwaysFalse;
}

// The private object is a QObject child of the window, so Qt's parent ownership deletes it.
KivoDesktopVideoWindow::~KivoDesktopVideoWindow() = default;

void KivoDesktopVideoWindowPrivate::buildStateMachine() {
    // A second call must not build again, or the transitions and entry handlers would be connected
    // twice.
    if (stateMachine != nullptr)
        return;
    stateMachine = new QStateMachine(q);
    // Hidden before the machine runs, so that hidden is the value it saves when someOneHasState
    // first assigns "visible".
    container->hide();
    // Leaving a state puts back what it set: the container is hidden again
    // wherever no state shows it, and a child state inherits its parent's.
    stateMachine->setGlobalRestorePolicy(QState::RestoreProperties);

    // Three states sit at the top level: nobody, somebody and folded. The rest nest inside
    // someOneHasState, so a transition set on that parent works from whichever child is active.
    noAnyOneState = new QState(stateMachine);
    someOneHasState = new QState(stateMachine);
    foldedState = new QState(stateMachine);
    showAllState = new QState(someOneHasState);
    onlySelfState = new QState(someOneHasState);
    hasOwnSourceState = new QState(showAllState);
    noOwnSourceState = new QState(showAllState);
    // Shallow history remembers the direct child, showAllState or onlySelfState, but not the state
    // inside showAllState. Returning to showAllState therefore enters hasOwnSourceState first, and
    // its entry handler corrects that if there is no own source.
    someOneHasHistory = new QHistoryState(QHistoryState::ShallowHistory, someOneHasState);
    someOneHasHistory->setDefaultState(onlySelfState);
    stateMachine->setInitialState(someOneHasState);
    someOneHasState->setInitialState(onlySelfState);
    showAllState->setInitialState(hasOwnSourceState);

    someOneHasState->addTransition(this, &KivoDesktopVideoWindowPrivate::noAnyOneStateRequest,
                                   noAnyOneState);
    someOneHasState->addTransition(foldButton, &QAbstractButton::clicked, foldedState);
    onlySelfState->addTransition(modeButton, &QAbstractButton::clicked, showAllState);
    showAllState->addTransition(modeButton, &QAbstractButton::clicked, onlySelfState);
    hasOwnSourceState->addTransition(this, &KivoDesktopVideoWindowPrivate::noSourceOfItsOwnRequest,
                                     noOwnSourceState);
    noOwnSourceState->addTransition(this, &KivoDesktopVideoWindowPrivate::hasSourceOfItsOwnRequest,
                                    hasOwnSourceState);
    // The two buttons unfold differently: the fold button returns to the mode used before folding,
    // while the mode button goes straight to showAllState.
    foldedState->addTransition(foldButton, &QAbstractButton::clicked, someOneHasHistory);
    foldedState->addTransition(modeButton, &QAbstractButton::clicked, showAllState);
    foldedState->addTransition(this, &KivoDesktopVideoWindowPrivate::noAnyOneStateRequest,
                               noAnyOneState);
    // The target is the history state, so a window that was folded when the sources ran out comes
    // back unfolded, in the last mode used inside someOneHasState.
    noAnyOneState->addTransition(this, &KivoDesktopVideoWindowPrivate::someOneHasRequest,
                                 someOneHasHistory);

    noAnyOneState->assignProperty(modeButton, "text", KivoWordings::m_file_opened_video_empty_tips);
    noAnyOneState->assignProperty(foldButton, "shown", false);
    noAnyOneState->assignProperty(modeButton, "enabled", false);
    noAnyOneState->assignProperty(modeButton, "icon_name", QString());
    noAnyOneState->assignProperty(modeButton, "icon_horizontal_offset", 80);

    someOneHasState->assignProperty(container, "visible", true);
    someOneHasState->assignProperty(foldButton, "icon_name", QString(Theme::Icon::kScreenShareFold));

    onlySelfState->assignProperty(modeButton, "text", KivoWordings::m_expand_all);
    onlySelfState->assignProperty(modeButton, "icon_name",
                                  QString(Theme::Icon::kScreenSeatsDisplayAll));
    onlySelfState->assignProperty(modeButton, "icon_horizontal_offset", 81);

    showAllState->assignProperty(pageUpButton, "shown", true);
    showAllState->assignProperty(pageDownButton, "shown", true);
    showAllState->assignProperty(modeButton, "icon_horizontal_offset", 93);

    hasOwnSourceState->assignProperty(modeButton, "text", KivoWordings::m_only_look_self);
    hasOwnSourceState->assignProperty(modeButton, "enabled", true);
    hasOwnSourceState->assignProperty(modeButton, "icon_name",
                                      QString(Theme::Icon::kScreenSeatsOnlySelf));

    // Without an own source there is nothing to switch to in only-self mode, so the button is
    // blanked and disabled until hasSourceOfItsOwnRequest arrives.
    noOwnSourceState->assignProperty(modeButton, "text", QString());
    noOwnSourceState->assignProperty(modeButton, "enabled", false);
    noOwnSourceState->assignProperty(modeButton, "icon_name", QString());

    // This text still counts zero sources; refreshPlayerView() assigns it again with the current
    // count.
    foldedState->assignProperty(modeButton, "text", foldedText());
    foldedState->assignProperty(container, "visible", false);
    foldedState->assignProperty(foldButton, "icon_name", QString(Theme::Icon::kScreenShareUFold));
    foldedState->assignProperty(modeButton, "icon_name",
                                QString(Theme::Icon::kScreenSeatsDisplayAll));
    foldedState->assignProperty(modeButton, "icon_horizontal_offset", 69);

    // With no column height, just the title strip and mode button remain, 48 pixels in total.
    connect(noAnyOneState, &QState::entered, this, [this] { setContentHeight(0); });
    // The tiles stay in the layout while folded. The ID list is emptied before it is emitted, so
    // the receiver learns that no stream is on display, and later refreshes in this mode also
    // report an empty list.
    connect(foldedState, &QState::entered, this, [this] {
        setContentHeight(0);
        shownSourceIds.clear();
        displayMode = KivoDesktopVideoWindow::kFolded;
        emit q->adjustPullStreamStrategyRequest(shownSourceIds);
    });
    // displayMode has to be set before the signal: a receiver that answers with
    // refreshPlayerView() at once gets its layout chosen by this value.
    connect(showAllState, &QState::entered, this, [this] {
        displayMode = KivoDesktopVideoWindow::kShowAll;
        emit q->refreshRequest();
    });
    connect(onlySelfState, &QState::entered, this, [this] {
        displayMode = KivoDesktopVideoWindow::kOnlySelf;
        emit q->refreshRequest();
    });
    // The own-source requests cause a transition just from the two children of showAllState. A
    // change of ownSource made in another state is therefore missed by the machine, and this check
    // on entry catches up with it.
    connect(hasOwnSourceState, &QState::entered, this, [this] {
        if (!ownSource)
            emit noSourceOfItsOwnRequest();
    });
    connect(noOwnSourceState, &QState::entered, this, [this] {
        if (ownSource)
            emit hasSourceOfItsOwnRequest();
    });
    // start() takes effect once control returns to the event loop, so the constructor finishes
    // before the first state is entered.
    stateMachine->start();
}

QString KivoDesktopVideoWindowPrivate::foldedText() const {
    return QString(KivoWordings::m_unfold_view_all_p).arg(lastSourceCount);
}

bool KivoDesktopVideoWindowPrivate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == container && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placePageButtonGeometry();
    return QObject::eventFilter(watched, event);
}

void KivoDesktopVideoWindow::refreshPlayerView(const SourceList& videoSourceContainer) {
    // These requests may be repeated on each refresh: someOneHasRequest has a transition from
    // noAnyOneState alone, and in a state without a matching transition a request changes nothing.
    if (videoSourceContainer.isEmpty())
        emit d->noAnyOneStateRequest();
    else
        emit d->someOneHasRequest();
    // Stored before foldedText() is called, since that text is built from it.
    d->lastSourceCount = videoSourceContainer.size();
    // The folded button counts the sources it would unfold to.
    d->foldedState->assignProperty(d->modeButton, "text", d->foldedText());
    // The assigned property takes effect at the next entry into foldedState, so an already folded
    // window gets its text set directly. The configuration is checked because displayMode stays
    // kFolded when the machine moves on from folded to noAnyOneState, whose own text must not be
    // overwritten.
    if (d->displayMode == kShowAll)
        showAllPlayerView(videoSourceContainer);
    else if (d->displayMode == kOnlySelf)
        showOnleSelfView(videoSourceContainer.size());
    else if (d->stateMachine->configuration().contains(d->foldedState))
        d->modeButton->setText(d->foldedText());
    // Sent last, when shownSourceIds holds the result of this refresh.
    emit adjustPullStreamStrategyRequest(d->shownSourceIds);
}

void KivoDesktopVideoWindow::showAllPlayerView(const SourceList& list) {
    const int count = list.size();
    d->relayout(count);
    d->updateShownRange(count);
    d->shownSourceIds.clear();
    // i walks the sources of the page and j the tiles from the top: with range 4 to 7, source 4
    // goes to tile 0 and source 7 to tile 3. An empty list gives range 0 to -1 and the loop does
    // not run.
    for (int i = d->shownRange.first, j = 0; i <= d->shownRange.second && i < count; ++i, ++j) {
        QLayoutItem* item = d->playersLayout->itemAt(j);
        if (item == nullptr)
            break;
        d->attach(qobject_cast<KivoVideoSourcePlayer*>(item->widget()), list.at(i));
    }
    // The spacing is counted once per tile, the last included: three sources give 3 * (140 + 2) =
    // 426. Beyond the page limit the height stops growing.
    d->setContentHeight(qMin(count, d->maxDisplayCount) * (d->tileHeight + kTileSpacing));
    d->placePageButtons(count);
}

void KivoDesktopVideoWindow::showOnleSelfView(int) {
    // At most one tile is kept and bound again to the own source; the surplus goes through
    // deleteItem(). If the column was empty, a tile is added below.
    const int keep = d->ownSource ? 1 : 0;
    while (d->playersLayout->count() > keep)
        d->deleteItem(d->playersLayout->takeAt(0));
    d->shownSourceIds.clear();
    if (d->ownSource) {
        if (d->playersLayout->count() == 0)
            d->addPlayer();
        QLayoutItem* item = d->playersLayout->itemAt(0);
        d->attach(qobject_cast<KivoVideoSourcePlayer*>(item ? item->widget() : nullptr), d->ownSource);
    }
    d->container->setVisible(d->ownSource);
    d->setContentHeight(d->ownSource ? d->tileHeight + kTileSpacing : kTileSpacing);
}

// Turns by a whole page but keeps the last page full by letting it overlap the one before. With 10
// sources and 4 tiles, paging down goes 0-3, 4-7, 6-9; paging up from there goes 2-5, then 0-3.
void KivoDesktopVideoWindow::disposePageTurn(const SourceList& totalSeats, bool isPage) {
    const int count = totalSeats.size();
    const int m = d->maxDisplayCount;
    QPair<int, int>& range = d->shownRange;
    if (count > m) {
        // Going up, the first index is clamped and the last derived from it; going down it is the
        // other way round, so the clamped end decides where the page lies.
        if (isPage) {
            range.first = qMax(0, range.first - m);
            range.second = qMin(count - 1, range.first + m - 1);
        } else {
            range.second = qMin(count - 1, range.second + m);
            range.first = qMax(0, range.second - m + 1);
        }
    }
    // Also reached when one page holds everything; updateShownRange() then resets the range in
    // show-all mode.
    refreshPlayerView(totalSeats);
}

void KivoDesktopVideoWindow::setSelfVideoSourceModel(const QSharedPointer<KivoVideoSourceModel>& model) {
    if (model != d->ownSource)
        d->ownSource = model;
    // The request is sent even if the model is unchanged, which is harmless to repeat: the machine
    // reacts just when its own-source state disagrees.
    if (d->ownSource)
        emit d->hasSourceOfItsOwnRequest();
    else
        emit d->noSourceOfItsOwnRequest();
}

int KivoDesktopVideoWindow::maxDisplayCount() const {
    return d->maxDisplayCount;
}

void KivoDesktopVideoWindow::setMaxDisplayCount(int count) {
    if (count == d->maxDisplayCount)
        return;
    // Tiles and page range are not touched here; they adapt in the next show-all refresh.
    d->maxDisplayCount = count;
    emit refreshRequest();
}

QStringList KivoDesktopVideoWindow::sourceIdList() const {
    return d->shownSourceIds;
}

// The new function is used from the next attach() on; tiles already on display keep the role they
// were given.
void KivoDesktopVideoWindow::registerIsHostFunc(std::function<bool(const QString&)> isHost) {
    d->isHost = std::move(isHost);
}

void KivoDesktopVideoWindow::registerIsAdminFunc(std::function<bool(const QString&)> isAdmin) {
    d->isAdmin = std::move(isAdmin);
}

int KivoDesktopVideoWindow::displayMode() const {
    return d->displayMode;
}

QPair<int, int> KivoDesktopVideoWindow::shownRange() const {
    return d->shownRange;
}

// Tiles are added at the bottom and taken from the top. Which tile goes does not matter, since
// showAllPlayerView() binds them again by position afterwards.
void KivoDesktopVideoWindowPrivate::relayout(int count) {
    if (count < 0)
        return;
    const int wanted = qMin(count, maxDisplayCount);
    while (playersLayout->count() < wanted)
        addPlayer();
    while (playersLayout->count() > wanted) {
        QLayoutItem* item = playersLayout->takeAt(0);
        if (item == nullptr)
            break;
        deleteItem(item);
    }
}

// Brings the page back into the list after the list or the page limit changed, keeping the current
// position where it can.
void KivoDesktopVideoWindowPrivate::updateShownRange(int count) {
    const int m = maxDisplayCount;
    if (count <= m) {
        // For an empty list this is 0 to -1, and the span check below leaves it so.
        shownRange = qMakePair(0, count - 1);
    } else if (shownRange.second > count - 1) {
        // The list shrank below the page end, so the page slides back and stays full: 4-7 with 6
        // sources becomes 2-5.
        shownRange.second = count - 1;
        shownRange.first = shownRange.second - (m - 1);
    }
    // A range narrower than a page, such as the initial 0-0 with 10 sources, restarts at 0-3. If
    // the limit falls from 4 to 2, range 4-7 becomes 4-5.
    const int pageSize = qMin(m, count);
    const int span = qAbs(shownRange.second - shownRange.first) + 1;
    if (span < pageSize)
        shownRange = qMakePair(0, pageSize - 1);
    else if (span > pageSize)
        // A smaller page keeps its first source: a wider range would let
        // the next page turn skip the sources beyond the shown tiles.
        shownRange.second = shownRange.first + pageSize - 1;
}

void KivoDesktopVideoWindowPrivate::placePageButtons(int count) {
    const bool paged = count > maxDisplayCount;
    pageUpButton->setVisible(paged);
    pageDownButton->setVisible(paged);
    // Up is off at the first source and down at the last: with 6 sources and range 2-5, 5 + 1
    // equals the count.
    pageUpButton->setEnabled(shownRange.first != 0);
    pageDownButton->setEnabled(count != shownRange.second + 1);
    if (paged)
        placePageButtonGeometry();
}

void KivoDesktopVideoWindowPrivate::placePageButtonGeometry() {
    // Mapped into window coordinates, because the buttons are children of the window and not of
    // the container.
    const QRect column(container->mapTo(q, QPoint(0, 0)), container->size());
    const int left = column.left() + (column.width() - kPageButtonSize) / 2;
    pageUpButton->setGeometry(left, column.top() + kPageButtonInset, kPageButtonSize, kPageButtonSize);
    // QRect::bottom() is the last row inside, hence the + 1. For a column with top 24 and height
    // 568, the up button sits at y = 34 and this one at 592 - 10 - 30 = 552.
    pageDownButton->setGeometry(left, column.bottom() + 1 - kPageButtonInset - kPageButtonSize,
                                kPageButtonSize, kPageButtonSize);
    pageUpButton->raise();
    pageDownButton->raise();
}

void KivoDesktopVideoWindowPrivate::addPlayer() {
    KivoVideoSourcePlayer* player = pool->newPlayer();
    // Null means that the whole pool is lent. The substitute is created hidden, so it needs
    // show(), which the pool has already called on its own tiles.
    if (player == nullptr) {
        player = KivoVideoPlayerPool::createVideoPlayer(q, tileWidth, tileHeight);
        player->show();
    }
    playersLayout->addWidget(player, 0, Qt::Alignment());
}

void KivoDesktopVideoWindowPrivate::deleteItem(QLayoutItem* item) {
    if (item == nullptr)
        return;
    if (auto* player = qobject_cast<KivoVideoSourcePlayer*>(item->widget())) {
        // The pool refuses a tile that it does not hold, and such a tile is destroyed instead.
        // deleteLater() waits for the event loop, so pending events do not meet a dead widget.
        if (!pool->giveBackPlayer(player))
            player->deleteLater();
    }
    playersLayout->removeItem(item);
    // Whoever takes an item out of a layout owns it. Deleting the item leaves its widget alive,
    // which is what lets a pooled tile be used again.
    delete item;
}

void KivoDesktopVideoWindowPrivate::attach(KivoVideoSourcePlayer* player,
                                           const QSharedPointer<KivoVideoSourceModel>& source) {
    if (player == nullptr || source.isNull())
        return;
    player->attach(source);
    // Recorded after the null checks, so an ID is listed just when its source was given a tile,
    // even if the surface below has another type.
    shownSourceIds.append(source->id());
    auto* surface = qobject_cast<KivoVideoSourcePlayerSurface*>(player->surface());
    if (surface == nullptr)
        return;
    surface->setPermissionAction(source->action(QStringLiteral("permissions")).data());
    surface->setMicAction(source->action(QStringLiteral("mute")).data());
    surface->setCameraAction(source->action(QStringLiteral("camera")).data());
    // self_id is a property read from the window; while it is unset the QVariant is invalid and no
    // tile is marked as the own one.
    const QVariant selfId = q->property("self_id");
    const bool isSelf = selfId.isValid() && source->id() == selfId.toString();
    surface->setUserInfo(source->id(), source->name(), isSelf, isHost(source->id()),
                         isAdmin(source->id()));
}

// Fixes the window and, if there is one, its parent widget together. Four tiles give 568, so the
// window becomes 256 x 616 and the parent 256 x 614.
void KivoDesktopVideoWindowPrivate::setContentHeight(int height) {
    q->setFixedSize(tileWidth, height + kChromeHeight);
    if (QWidget* host = q->parentWidget())
        host->setFixedSize(tileWidth, height + kChromeHeight - kHostShrink);
}
