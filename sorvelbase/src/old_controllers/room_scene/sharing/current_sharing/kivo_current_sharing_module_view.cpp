/*
 * Shows the room's current share in a small header and opens the list of all shares in a separate
 * pop-up below it. A click on the header or arrow toggles a property on the arrow button, which is
 * the record of open or closed; a queued viewModeChanged() then shows the pop-up. onListRefresh()
 * rebuilds the title, the icon and one wave entry for each media file, then fits the header's
 * width. Entries of playing files run a timer whose ticks move the level, which the header button
 * and the list's delegate draw. Stale entries must go through clearWaves(), which ends both their
 * timers and their signal connections.
 */
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_view.h"

#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "common/models/member_model.h"
#include "common/widgets/style_property.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_share_mgr.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list_delegate.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list_model.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_sharing_wave_bars.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window_shadow_effect.h"

namespace {

constexpr char kTag[] = "CurrentSharingList";
constexpr char kListVisible[] = "list_visible";
constexpr char kCustomVisible[] = "custom_visible";
// Milliseconds between two steps of the bars, so a playing file moves them about ten times a
// second.
constexpr int kWaveInterval = 100;
constexpr int kIconSpacing = 8;

QSharedPointer<TShareModel> currentShare() {
    const auto* shareMgr = context_helper::inMeetingInstance<ITShareMgr>();
    return shareMgr ? shareMgr->currentShareModel() : QSharedPointer<TShareModel>();
}

// Reads the property instead of isVisible(), which is false for any child of a hidden parent and
// would give too small a width before the view is shown. A widget that never got the property
// counts as absent.
bool countsAsShown(const QWidget* widget) {
    return widget->property(kCustomVisible).toBool();
}

QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

}  // namespace

KivoCurrentSharingModuleView::KivoCurrentSharingModuleView(QWidget* parent)
    : KivoWidget(QStringLiteral("current_sharing_module_list"), parent) {
    m_header = new QFrame(this);
    m_header->setObjectName(QStringLiteral("current_sharing_header_container"));
    m_header->setFixedHeight(kHeaderHeight);
    // Makes the whole header clickable: eventFilter() turns a release on it into a click on the
    // arrow.
    m_header->installEventFilter(this);

    m_kindIcon = new QLabel(m_header);
    m_kindIcon->setObjectName(QStringLiteral("activated_icon"));
    m_kindIcon->setFixedSize(20, 20);
    m_iconSpacing = new QWidget(m_header);
    m_iconSpacing->setObjectName(QStringLiteral("activated_icon_spacing"));
    m_iconSpacing->setFixedSize(kIconSpacing, 20);
    m_title = new QLabel(m_header);
    m_title->setObjectName(QStringLiteral("label_current_sharing_title"));
    m_title->setAlignment(Qt::AlignCenter);
    m_waveSpacer = new QWidget(m_header);
    m_waveSpacer->setObjectName(QStringLiteral("spacing_item_audio_wave_left"));
    m_waveSpacer->setFixedWidth(6);
    m_waveContainer = new QWidget(m_header);
    m_waveContainer->setObjectName(QStringLiteral("container_audiowave_activated"));
    m_waveContainer->setFixedSize(20, 20);
    m_waveContainer->setStyleSheet(QStringLiteral("background-color: transparent; border:none;"));
    m_waveButton = new KivoToolButton(QString(), m_waveContainer);
    m_waveButton->setFixedSize(20, 20);
    m_waveButton->setIconSize(QSize(20, 20));
    // The callback looks up the level each time it paints, so an update() of the button is all an
    // animation step needs.
    m_waveButton->registerPainterFunc(this, [this](QPainter* painter, const QSize&, QIcon::Mode) {
        paintHeaderWave(painter);
    });
    // Stays hidden until refreshCurrentSharingMediaWave() finds that the current share is a media
    // file.
    m_waveContainer->hide();

    auto* dropContainer = new QWidget(m_header);
    dropContainer->setObjectName(QStringLiteral("container_drop_list"));
    dropContainer->setFixedWidth(12);
    dropContainer->setAttribute(Qt::WA_TranslucentBackground);
    m_dropButton = new KivoToolButton(QStringLiteral("btn_drop_list"), dropContainer);
    m_dropButton->setIconName(QString::fromLatin1(Theme::Icon::kOpenListDownArrow));
    m_dropButton->setFixedSize(12, 8);
    m_dropButton->setIconSize(QSize(12, 8));
    // isDropListVisible() reads this property, not the pop-up's visibility, so every way of
    // opening or closing has to keep it right.
    m_dropButton->setProperty(kListVisible, false);
    // Being queued, the handler runs after click() has returned; code that clicks the button
    // cannot read the new state in the same pass.
    connect(m_dropButton, &QAbstractButton::clicked, this, [this] { onDropButtonClicked(); },
            Qt::QueuedConnection);
    auto* dropLayout = new QVBoxLayout(dropContainer);
    dropLayout->setSpacing(0);
    dropLayout->setContentsMargins(0, 0, 0, 0);
    dropLayout->addStretch();
    dropLayout->addWidget(m_dropButton);
    dropLayout->addStretch();

    // Shown until the share right says otherwise: the width counts them.
    for (QWidget* counted : {static_cast<QWidget*>(m_dropButton), static_cast<QWidget*>(m_kindIcon),
                             m_iconSpacing})
        counted->setProperty(kCustomVisible, true);

    auto* row = new QHBoxLayout(m_header);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_kindIcon);
    row->addWidget(m_iconSpacing);
    row->addWidget(m_title);
    row->addWidget(m_waveSpacer);
    row->addWidget(m_waveContainer);
    row->addSpacing(12);
    row->addWidget(dropContainer);

    // Has no parent, so the destructor must dispose of it. As a Qt::Popup it closes by itself on a
    // click outside, without passing through the arrow button.
    m_dropDown = new QWidget(nullptr, Qt::FramelessWindowHint | Qt::Popup |
                                          Qt::NoDropShadowWindowHint);
    m_dropDown->setObjectName(QStringLiteral("container_tableview"));
    m_dropDown->setFocusPolicy(Qt::NoFocus);
    m_dropDown->setContentsMargins(5, 5, 5, 5);
    // Catches the pop-up's Hide event, the one sign that it closed by itself.
    m_dropDown->installEventFilter(this);
    sorvel_style::applyThemeSheet(m_dropDown, QStringLiteral("current_sharing_module_list"));

    m_list = new KivoCurrentSharingModuleList(m_dropDown);
    m_list->setContextMenuPolicy(Qt::NoContextMenu);
    m_list->setFocusPolicy(Qt::NoFocus);
    // Opened and closed together with the pop-up in onDropButtonClicked().
    m_list->hide();
    auto* delegate = new KivoCurrentSharingModuleListDelegate(m_list);
    delegate->setView(m_list);
    m_list->setItemDelegate(delegate);
    auto* column = new QVBoxLayout(m_dropDown);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addSpacing(6);
    column->addWidget(m_list);
    column->addSpacing(12);

    auto* shadow = new KivoWindowShadowEffect(m_dropDown, 5, true, true);
    shadow->setColor(QColor(0, 0, 0, 128));

    auto* own = new QVBoxLayout(this);
    own->setSpacing(0);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(m_header);

    connect(this, &KivoCurrentSharingModuleView::viewModeChanged, this,
            &KivoCurrentSharingModuleView::onViewModeChanged, Qt::QueuedConnection);
    // The header sits on the top bar, whose sheet does not know its parts.
    sorvel_style::applyThemeSheet(this, QStringLiteral("current_sharing_module_list"));
}

KivoCurrentSharingModuleView::~KivoCurrentSharingModuleView() {
    // Ends the connections to the shares first, so no state change can start a new timer while the
    // view is being taken down.
    clearWaves();
    if (!m_dropDown.isNull()) {
        // Must come before hide(): the Hide event would otherwise enter eventFilter() of a view
        // that is being destroyed.
        m_dropDown->removeEventFilter(this);
        m_dropDown->hide();
        // Deferred, since the pop-up may itself be in the middle of handling an event. The null
        // test above covers a pop-up that was deleted earlier.
        m_dropDown->deleteLater();
        m_dropDown = nullptr;
    }
}

bool KivoCurrentSharingModuleView::isDropListVisible() const {
    return m_dropButton->property(kListVisible).toBool();
}

void KivoCurrentSharingModuleView::showDropList(bool show) {
    // Goes through the button so that the property, the arrow and the signal change along the same
    // path as for a user's click. A disabled button ignores click().
    if (isDropListVisible() != show)
        m_dropButton->click();
}

void KivoCurrentSharingModuleView::setArrowIcon(bool open) {
    m_dropButton->setIconName(QString::fromLatin1(open ? Theme::Icon::kOpenListUpArrow
                                                       : Theme::Icon::kOpenListDownArrow));
}

void KivoCurrentSharingModuleView::placeDropDown() {
    // The pop-up is a window of its own and needs screen coordinates. A header 30 px high whose
    // corner is at (400, 10) puts it at (400, 42), leaving a 2-px gap.
    if (!m_dropDown.isNull())
        m_dropDown->move(m_header->mapToGlobal(QPoint(0, 0)) + QPoint(0, m_header->height() + 2));
}

void KivoCurrentSharingModuleView::onDropButtonClicked() {
    const bool open = !isDropListVisible();
    // Set before the signal goes out, because onViewModeChanged() reads it to decide whether the
    // pop-up should still open.
    m_dropButton->setProperty(kListVisible, open);
    setArrowIcon(open);
    if (!m_dropDown.isNull()) {
        placeDropDown();
        // An opening pop-up shows once the controller has sized it (the
        // queued mode change); showing it here and hiding it again would
        // tell the hide watch that it closed.
        m_list->setVisible(open);
        // On closing, the Hide event comes back through eventFilter() and writes the same closed
        // state once more, which changes nothing.
        if (!open)
            m_dropDown->hide();
    }
    emit viewModeChanged(open ? 1 : 0);
}

// Queued: the list may have been closed again meanwhile; a close then an open
// in one pass shows it on the first of the two, as the second would.
void KivoCurrentSharingModuleView::onViewModeChanged(int) {
    if (!isDropListVisible() || m_dropDown.isNull())
        return;
    // Placed again because the header may have moved or changed its width since the click.
    placeDropDown();
    m_list->show();
    m_dropDown->show();
}

bool KivoCurrentSharingModuleView::eventFilter(QObject* watched, QEvent* event) {
    const bool result = KivoWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonRelease && watched == m_header) {
        // A read-only view hides the arrow, and with it a click on the header loses its effect.
        if (m_dropButton->isVisible())
            m_dropButton->click();
    } else if (event->type() == QEvent::Hide && watched == m_dropDown.data()) {
        // Without this a pop-up closed by a click outside would still count as open, and the next
        // click on the arrow would only close it again. viewModeChanged() is not emitted on this
        // path.
        m_dropButton->setProperty(kListVisible, false);
        setArrowIcon(false);
    }
    return result;
}

// True only when the view sits in a parent or a graphics proxy. isHidden() looks at the widget's
// own flag, so a hidden ancestor does not matter here.
bool KivoCurrentSharingModuleView::isShownInPlace() const {
    return (parentWidget() != nullptr || graphicsProxyWidget() != nullptr) && !isHidden();
}

void KivoCurrentSharingModuleView::enterEvent(QEvent* event) {
    KivoWidget::enterEvent(event);
    if (isShownInPlace())
        emit hover(true);
}

void KivoCurrentSharingModuleView::leaveEvent(QEvent* event) {
    KivoWidget::leaveEvent(event);
    if (!isShownInPlace())
        return;
    // The cast gives null while the list has no model or one of another type; the hover signal
    // still goes out.
    if (auto* shares = qobject_cast<KivoCurrentSharingModuleListModel*>(m_list->model()))
        shares->setHoverRow(-1);
    emit hover(false);
}

void KivoCurrentSharingModuleView::adjustSizeByModelRowCount(int rows) {
    // Six rows at most are shown and the rest scroll. Three rows give 108, so the list is 114 px
    // high and the pop-up 126; ten rows stop at 216, giving 222 and 234. A negative count is
    // treated as zero.
    const int height = rows < 6 ? KivoCurrentSharingModuleList::kRowHeight * qMax(0, rows)
                                : KivoCurrentSharingModuleList::kRowHeight * 6;
    m_list->setFixedHeight(height + 6);
    if (!m_dropDown.isNull())
        m_dropDown->setFixedHeight(height + 18);
}

void KivoCurrentSharingModuleView::setReadOnly(bool readOnly) {
    for (QWidget* widget : {static_cast<QWidget*>(m_dropButton),
                            static_cast<QWidget*>(m_kindIcon), m_iconSpacing}) {
        // The property is written along with the visibility because adjustViewWidth() counts by
        // the property; changing only one would leave the width wrong.
        sorvel_style::setStyleProperty(widget, kCustomVisible, !readOnly);
        widget->setVisible(!readOnly);
    }
    // The click works although the arrow was just hidden, since click() asks only whether the
    // button is enabled. The list closes in a later pass, as the handler is queued.
    if (readOnly && isDropListVisible())
        m_dropButton->click();
    // Has to follow the loop, whose properties decide which parts are counted.
    adjustViewWidth();
}

// Adds up the header's parts and fixes both header and view to the sum. A title of 80 px, if
// within kTitleWidth, gives 82 with its 2-px reserve; the icon and its spacing add 28, the wave
// part 6 + 20 + 24 = 50 and the arrow 24, in all 184.
void KivoCurrentSharingModuleView::adjustViewWidth() {
    int width = kTitleWidth;
    if (m_title != nullptr) {
        width = qMin(m_title->fontMetrics().horizontalAdvance(m_title->text()), kTitleWidth);
        m_title->setFixedWidth(width);
    }
    width += 2;
    // The icon's spacing is laid out beside it: left uncounted it pushed the
    // arrow out of the header.
    if (countsAsShown(m_kindIcon))
        width += m_kindIcon->width() + m_iconSpacing->width();
    if (countsAsShown(m_waveContainer))
        width += m_waveSpacer->width() + m_waveContainer->width() + 24;
    if (countsAsShown(m_dropButton))
        width += 24;
    m_header->setFixedWidth(width);
    setFixedWidth(width);
    adjustSize();
    // Tells the surroundings the new width; it is sent on every call, even when the width stayed
    // the same.
    emit customSizeChanged(width);
}

void KivoCurrentSharingModuleView::attachSelfModel(const QSharedPointer<TMemberModel>& self) {
    // Takes effect at the next onListRefresh(), which uses it to tell the user's own share from
    // another member's.
    m_self = self;
}

// The header is filled from the share manager's current share; the list model only supplies the
// other media files. Without a current share it returns early, and the title and the waves stay as
// they were.
void KivoCurrentSharingModuleView::onListRefresh(KivoCurrentSharingModuleListModel* listModel) {
    if (listModel == nullptr)
        return;
    const QSharedPointer<TShareModel> share = currentShare();
    if (share.isNull()) {
        HALLA_ERROR_LINE(kTag, "invalid sharing module, null");
        return;
    }
    const char* icon = nullptr;
    switch (share->getContentType()) {
        case kShareContentMediaFile:
            icon = Theme::Icon::kOpenListMedia;
            break;
        case kShareContentWhiteboard:
            icon = Theme::Icon::kOpenListBlank;
            break;
        case kShareContentFile:
            icon = Theme::Icon::kOpenListFile;
            break;
        default:
            break;
    }
    if (icon != nullptr)
        m_kindIcon->setPixmap(
            KivoThemer::instance()->truncateIcon(QString::fromLatin1(icon), QIcon::Normal));
    m_title->setMargin(0);
    // An empty creator ID never counts as the user's own, even if the member's ID were empty as
    // well.
    const bool own = !m_self.isNull() && !share->getCreatorID().isEmpty() &&
                     share->getCreatorID() == m_self->id();
    const QString owner = own ? KivoWordings::m_I : share->getCreatorName();
    const QString title = KivoCurrentSharingModuleListModel::shownTitle(share);
    // The tip carries the owner and the whole title, since the label below may show a shortened
    // one.
    m_title->setToolTip(owner + QLatin1Char(' ') + KivoWordings::m_is_sharing_module +
                        QLatin1Char(' ') + title);
    m_title->setText(KivoCurrentSharingModuleListModel::toShortTitle(m_title->fontMetrics(),
                                                                     kTitleWidth, title));
    // Old entries must go before new ones are made: an entry that is simply overwritten would
    // leave its timer running and its connection calling back. The width comes last because the
    // step for the current share decides whether the wave part is counted.
    clearWaves();
    refreshCurrentSharingMediaWave(listModel);
    refreshOtherSharingMediaWave(listModel);
    adjustViewWidth();
}

void KivoCurrentSharingModuleView::clearWaves() {
    for (auto it = m_waves.begin(); it != m_waves.end(); ++it) {
        // Entries of paused files are kept with timer ID 0, so there is a connection to end but no
        // timer to stop.
        HALLA_LINE(kTag, "clear a wave info, timer id:%d", it->timerId);
        if (it->timerId > 0)
            killTimer(it->timerId);
        disconnect(it->connection);
    }
    m_waves.clear();
}

// Builds an entry and starts its timer if the share is playing. The caller must put the result
// into m_waves, as clearWaves() can only end timers and connections it finds there.
KivoCurrentSharingModuleView::MediaWaveInfo KivoCurrentSharingModuleView::newWave(
    const QSharedPointer<TShareModel>& share,
    bool current) {
    MediaWaveInfo wave;
    wave.shareId = share->getID().toULongLong();
    const bool playing = share->getVideoPlayState() == TShareModel::kVideoPlayStatePlaying;
    if (current) {
        HALLA_LINE(kTag, "update current media module id: %llu, play state: %u", wave.shareId,
                   unsigned(share->getVideoPlayState()));
    } else {
        HALLA_LINE(kTag, "play state:%d", int(share->getVideoPlayState()));
    }
    if (playing) {
        wave.timerId = startTimer(kWaveInterval, Qt::CoarseTimer);
        if (current)
            HALLA_LINE(kTag, "update current media timer id:%d, module id: %s, module title: %s",
                       wave.timerId, utf8(share->getID()).constData(),
                       utf8(share->getTitle()).constData());
        else
            HALLA_LINE(kTag, "add media wave, timer id:%d, module id:%s, module title:%s",
                       wave.timerId, utf8(share->getID()).constData(),
                       utf8(share->getTitle()).constData());
    }
    // Connected even when the file is paused, so that its bars start once it plays. The flag is
    // fixed at this moment: when another share becomes current, the entries have to be rebuilt by
    // onListRefresh() to reach the right handler.
    wave.connection = connect(
        share.data(), &TShareModel::videoPlayStateChanged, this,
        [this, current](QSharedPointer<TShareModel> changed, TShareModel::VideoPlayState state) {
            if (current)
                onCurrentMediaPlayStateChanged(changed, state);
            else
                onOtherMediaPlayStateChanged(changed, state);
        });
    return wave;
}

void KivoCurrentSharingModuleView::refreshCurrentSharingMediaWave(
    KivoCurrentSharingModuleListModel* model) {
    if (model == nullptr)
        return;
    const QSharedPointer<TShareModel> share = currentShare();
    if (share.isNull()) {
        HALLA_ERROR_LINE(kTag, "invalid sharing module, null");
        return;
    }
    const bool media = share->getContentType() == kShareContentMediaFile;
    HALLA_LINE(kTag, "current is media file:%s, module id:%s, module title:%s",
               media ? "true" : "false", utf8(share->getID()).constData(),
               utf8(share->getTitle()).constData());
    // Cleared before the early return below, so that after a change to a whiteboard or file the
    // header no longer points at the former media file's wave.
    m_currentMediaId = 0;
    m_waveSpacer->setFixedWidth(media ? 6 : 2);
    m_waveContainer->setVisible(media);
    // Needed besides setVisible(), as the width calculation reads this property.
    sorvel_style::setStyleProperty(m_waveContainer, kCustomVisible, media);
    if (!media)
        return;
    m_currentMediaId = share->getID().toULongLong();
    const MediaWaveInfo wave = newWave(share, true);
    m_waves.insert(wave.shareId, wave);
}

void KivoCurrentSharingModuleView::refreshOtherSharingMediaWave(
    KivoCurrentSharingModuleListModel* model) {
    if (model == nullptr)
        return;
    const QSharedPointer<TShareModel> current = currentShare();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QSharedPointer<TShareModel> share = model->at(row);
        // The current share already has its entry. A second one under the same ID would overwrite
        // it, and the first timer would run on with nobody knowing its ID.
        if (share.isNull() || share->getContentType() != kShareContentMediaFile ||
            (current && current->getID() == share->getID()))
            continue;
        HALLA_LINE(kTag, "module id:%s, module title:%s", utf8(share->getID()).constData(),
                   utf8(share->getTitle()).constData());
        const MediaWaveInfo wave = newWave(share, false);
        m_waves.insert(wave.shareId, wave);
    }
}

void KivoCurrentSharingModuleView::onCurrentMediaPlayStateChanged(
    const QSharedPointer<TShareModel>& share,
    TShareModel::VideoPlayState state) {
    if (share.isNull()) {
        HALLA_LINE(kTag, "reserved changed, module is null");
        return;
    }
    const qulonglong id = share->getID().toULongLong();
    // A copy that brings along the connection and the level, so a resumed file goes on from the
    // level where it stopped.
    MediaWaveInfo wave = m_waves.value(id);
    if (wave.timerId > 0)
        killTimer(wave.timerId);
    wave.timerId = 0;
    // Zero stands for no wave in the header, and it stays so unless the new state is playing.
    m_currentMediaId = 0;
    if (state == TShareModel::kVideoPlayStatePlaying) {
        m_currentMediaId = id;
        wave.timerId = startTimer(kWaveInterval, Qt::CoarseTimer);
    }
    // The copy must be written back, or clearWaves() would miss the new timer and the stored ID
    // would still name the killed one.
    m_waves.insert(id, wave);
    // After a stop no further tick of this file asks for a repaint, so the header's bars are
    // cleared from here.
    m_waveButton->update();
}

// The counterpart for files that are not current: it swaps the timer in the same way but leaves
// m_currentMediaId, and so the header, alone.
void KivoCurrentSharingModuleView::onOtherMediaPlayStateChanged(
    const QSharedPointer<TShareModel>& share,
    TShareModel::VideoPlayState state) {
    if (share.isNull())
        return;
    const qulonglong id = share->getID().toULongLong();
    MediaWaveInfo wave = m_waves.value(id);
    if (wave.timerId > 0) {
        HALLA_LINE(kTag, "reserved changed, clear a media wave, timer id:%d, module id:%llu",
                   wave.timerId, id);
        killTimer(wave.timerId);
        // A killed timer's ID can be given out again by Qt; kept here, it could match a timer of
        // another file in timerEvent().
        wave.timerId = 0;
    }
    HALLA_LINE(kTag, "reserved changed, new play state:%d, module id:%s, moduel title:%s",
               int(state), utf8(share->getID()).constData(), utf8(share->getTitle()).constData());
    if (state == TShareModel::kVideoPlayStatePlaying) {
        wave.timerId = startTimer(kWaveInterval, Qt::CoarseTimer);
        HALLA_LINE(kTag,
                   "reserved changed, add media wave, timer id:%d, module id:%s, moduel title:%s",
                   wave.timerId, utf8(share->getID()).constData(),
                   utf8(share->getTitle()).constData());
    }
    m_waves.insert(id, wave);
}

void KivoCurrentSharingModuleView::timerEvent(QTimerEvent* event) {
    auto* delegate = qobject_cast<KivoCurrentSharingModuleListDelegate*>(m_list->itemDelegate());
    for (auto it = m_waves.begin(); it != m_waves.end(); ++it) {
        if (it->timerId != event->timerId())
            continue;
        // The level swings between 0 and 6. Rising from 5 it reaches 6, which is above 5 and turns
        // it round; it then falls to 0 and turns again. From 0 up and back takes 12 ticks, about
        // 1.2 seconds.
        it->level += it->rising ? 1 : -1;
        if (it->level > 5 || it->level <= 0)
            it->rising = !it->rising;
        // Hands over the level under the share's numeric ID, the key the delegate looks it up by
        // when it paints the row.
        if (delegate != nullptr)
            delegate->updateAudioWaveValue(it->shareId, it->level);
    }
    update();
    m_waveButton->update();
    // The rows are painted on the viewport, and the delegate only stored the level, so this update
    // is what makes the bars in the list move.
    m_list->viewport()->update();
}

void KivoCurrentSharingModuleView::paintHeaderWave(QPainter* painter) {
    const auto wave = m_waves.constFind(m_currentMediaId);
    // Covers a header without a media file as well as one whose file is paused: in both cases no
    // bars are drawn.
    if (wave == m_waves.constEnd() || wave->timerId <= 0)
        return;
    sharing_wave_bars::paint(painter, QPoint(0, 0), wave->level);
}
