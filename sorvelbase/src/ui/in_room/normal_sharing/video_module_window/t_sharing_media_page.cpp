/*
 * Lays player controls over the page of a shared media file and keeps them in step with actions
 * handed in from outside. A change made on a slider is written into its action with the page's own
 * listener detached, while a change made elsewhere arrives through the action's changed signal and
 * sets the slider with its signals blocked, so neither direction echoes back. m_operable, set by
 * enableOperate, chooses between the sharer's live controls and a watcher's tips, and nearly every
 * handler asks it first. A polling timer hides the sharer's footer, and pointer moves seen through
 * an application-wide filter bring it back. The children are placed by hand rather than by a page
 * layout, so they must exist before any resize or state change is handled.
 */
#include "ui/in_room/normal_sharing/video_module_window/t_sharing_media_page.h"

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "common/log/log_stream.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "platform/widget_toolkit/kivo_audio_wave_view.h"
#include "platform/widget_toolkit/kivo_dialog_keyboard.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window_watermark.h"
#include "ui/in_room/normal_sharing/t_sharing_waiting_label.h"
#include "ui/in_room/normal_sharing/t_sharing_watermark.h"
#include "ui/in_room/normal_sharing/video_module_window/t_media_seek_slider.h"

namespace sorvel::inroom::ui {

namespace {

// Pixels between the footer's lower edge and the page's; adjustFooterView picks one of the two
// each time it places the footer.
constexpr int kFooterGap = 6;
constexpr int kFullScreenFooterGap = 70;
// The band at the top and bottom where a double click does not play/pause.
constexpr int kDoubleClickMargin = 78;

// The parent owns the frame. The translucent background lets the footer's dark rounded fill show
// through the rows laid on it.
QFrame* translucentFrame(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setAttribute(Qt::WA_TranslucentBackground);
    return frame;
}

// The name is a style sheet hook rather than a unique key: both time labels share one name, so a
// single rule can style them together.
QLabel* translucentLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

KivoToolButton* iconButton(const QString& name, const char* icon, QSize size, QWidget* parent) {
    auto* button = new KivoToolButton(name, parent);
    button->setIconOnly(true);
    button->setIconName(QString::fromLatin1(icon));
    button->setFixedSize(size);
    return button;
}

// Style sheets select on dynamic properties only after a re-polish.
void repolish(QWidget* widget) {
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

// Scales the picture so that its longer side is 400 pixels and its shape is kept. 1920x1080 gives
// 400x225, 1080x1920 gives 225x400, and a square falls to the last line as 400x400. With no source
// or no usable resolution it stays 320x180.
QSize minimumSizeFor(const QSharedPointer<KivoVideoSourceModel>& source) {
    QSize size(320, 180);
    if (source.isNull())
        return size;
    const QSize resolution = source->currentResolution();
    // Both sides must be positive before the divisions below.
    if (resolution.isNull() || resolution.isEmpty())
        return size;
    const double w = resolution.width();
    const double h = resolution.height();
    if (h / w > 1)
        return QSize(static_cast<int>(w * 400 / h + 0.5), 400);
    // Adding 0.5 before the cast rounds to the nearest pixel: 1366x768 gives 224.9, which becomes
    // 225 instead of 224.
    return QSize(400, static_cast<int>(400 * h / w + 0.5));
}

// Space is the play key of the sharer's page only where the focus would not
// use it itself: a button it presses, text it types, an open question's
// keys. An accepted override hands the key to the focus before any
// shortcut.
class SpaceLeftToTheFocus : public QObject {
  public:
    explicit SpaceLeftToTheFocus(QObject* parent) : QObject(parent) {}

  protected:
    // Sits on the application, so it sees events for every object; the type test makes the cast to
    // QKeyEvent valid. It marks the event as accepted but returns false, so the focus still
    // receives it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        QWidget* focus = QApplication::focusWidget();
        // The same override can pass through other objects on its way, so it is accepted just
        // where the watched object is the focus itself.
        if (key->key() == Qt::Key_Space && focus != nullptr && watched == focus &&
            (qobject_cast<QAbstractButton*>(focus) != nullptr ||
             focus->testAttribute(Qt::WA_InputMethodEnabled) || kivo_dialog_keyboard::heldByDialog(focus)))
            event->accept();
        return false;
    }
};

}  // namespace

// The picture and its background lie over the page and take the pointer's
// moves without tracking them, so the page never hears them: the
// application's filter still sees each one.
class TSharingMediaPage::PointerWatch : public QObject {
  public:
    explicit PointerWatch(TSharingMediaPage* page) : QObject(page), m_page(page) {}

  protected:
    // Checks isWidgetType before the cast, since an application filter also sees plain objects.
    // isAncestorOf stays within one window, so moves over a menu opened from the page do not
    // count. Returning false leaves the move to its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove && watched->isWidgetType() &&
            m_page->isAncestorOf(static_cast<QWidget*>(watched)))
            m_page->onPointerMoved();
        return false;
    }

  private:
    // A plain pointer is enough: the page is this object's parent and deletes it.
    TSharingMediaPage* m_page;
};

// The order matters. buildChildren comes first because retranslateUi, the source's background
// label and the state handlers use the child widgets. The page starts as a watcher's, with its
// keys disabled and neither application filter installed, until enableOperate(true).
TSharingMediaPage::TSharingMediaPage(QSharedPointer<KivoVideoSourceModel> source,
                                     QWidget* surface,
                                     bool watermark,
                                     QObject* parent)
    : TSharingVideoPage(source, surface, false, 1, parent),
      m_cursorPosition([] { return QCursor::pos(); }), m_pointerWatch(new PointerWatch(this)) {
    // Set before the style sheet, so a selector on this property can match without a re-polish.
    setProperty("type", QStringLiteral("media_player"));
    setMinimumSize(minimumSizeFor(source));
    QString sheet;
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("media_share_page"), sheet))
        setStyleSheet(sheet);
    buildChildren();
    for (const bool up : {true, false}) {
        auto* key = new QShortcut(QKeySequence(up ? Qt::Key_Up : Qt::Key_Down), this);
        key->setContext(Qt::WindowShortcut);
        // The key works wherever the focus is in the window, so it must stay off until the page
        // belongs to the sharer.
        key->setEnabled(false);
        connect(key, &QShortcut::activated, this,
                [this, up] { stepVolume(up ? kVolumeKeyStep : -kVolumeKeyStep); });
        (up ? m_volumeUpKey : m_volumeDownKey) = key;
    }
    m_playKey = new QShortcut(QKeySequence(Qt::Key_Space), this);
    m_playKey->setContext(Qt::WindowShortcut);
    m_playKey->setEnabled(false);
    connect(m_playKey, &QShortcut::activated, this, &TSharingMediaPage::onMenuPlayRequested);
    // Created here but not yet active; enableOperate puts it on the application and takes it off
    // again.
    m_spaceWatch = new SpaceLeftToTheFocus(this);
    if (watermark)
        m_watermark = makeSharingWatermark(this, 380);
    retranslateUi();
    setMouseTracking(true);
    attachSource(source);
    // Runs once control is back in the event loop, after the caller has had the chance to place
    // the page in its scene. Passing this as the context drops the call if the page is destroyed
    // first.
    QTimer::singleShot(0, this, [this] { adjustFooterView(); });
}

TSharingMediaPage::~TSharingMediaPage() {
    stopFooterTimer();
}

// Creates every control and sets how each one starts: the footer shown, the await texts, volume
// pop-up, thin line and centre button hidden. Ranges are set before the sliders are connected, so
// they reach no handler.
void TSharingMediaPage::buildChildren() {
    m_footer = new QFrame(this);
    m_footer->setObjectName(QStringLiteral("footer_view"));
    m_footer->setStyleSheet(QStringLiteral(
        "#footer_view { background-color:rgba(3,3,3, 0.8); border-radius:4px; }"));
    m_footer->setFixedSize(460, 52);
    // Lets eventFilter put the footer in its place each time it is shown.
    m_footer->installEventFilter(this);
    auto* footerLayout = new QVBoxLayout(m_footer);
    footerLayout->setSpacing(4);
    footerLayout->setContentsMargins(10, 0, 10, 6);

    m_awaitRow = translucentFrame(m_footer);
    auto* awaitLayout = new QHBoxLayout(m_awaitRow);
    awaitLayout->setSpacing(0);
    awaitLayout->setContentsMargins(0, 0, 0, 0);
    awaitLayout->addWidget(translucentLabel(QStringLiteral("title_label"),
                                            KivoWordings::m_media_await_playing, m_awaitRow));
    awaitLayout->addStretch();

    auto* progressRow = translucentFrame(m_footer);
    progressRow->setFixedHeight(16);
    auto* progressLayout = new QHBoxLayout(progressRow);
    progressLayout->setSpacing(10);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    m_currentTime = translucentLabel(QStringLiteral("time_label"), timeDesc(0), progressRow);
    m_totalTime = translucentLabel(QStringLiteral("time_label"), timeDesc(0), progressRow);
    m_progressSlider = new TMediaSeekSlider(progressRow);
    m_progressSlider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_progressSlider->setRange(0, 100);
    m_progressSlider->setFixedHeight(12);
    // A drag seeks once, on release.
    m_progressSlider->setTracking(false);
    // valueChanged also fires for setValue calls in code. The seek steps rely on that to reach the
    // action, and showProgress has to block it.
    connect(m_progressSlider, &QSlider::valueChanged, this,
            &TSharingMediaPage::onProgressSliderValueChanged);
    m_volumeButton = iconButton(QStringLiteral("volume_button"), Theme::Icon::kMediaShareSound,
                                QSize(16, 16), progressRow);
    connect(m_volumeButton, &QToolButton::clicked, this,
            &TSharingMediaPage::onVolumeSetterButtonClicked);
    progressLayout->addWidget(m_currentTime);
    progressLayout->addWidget(m_progressSlider);
    progressLayout->addWidget(m_totalTime);
    progressLayout->addWidget(m_volumeButton);

    auto* buttonRow = translucentFrame(m_footer);
    buttonRow->setFixedHeight(16);
    auto* buttonLayout = new QHBoxLayout(buttonRow);
    buttonLayout->setSpacing(0);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_fastForwardButton = iconButton(QStringLiteral("fast_forward_buttons"),
                                     Theme::Icon::kMediaShareFastForward, QSize(16, 16), buttonRow);
    m_rewindButton = iconButton(QStringLiteral("rewind_button"), Theme::Icon::kMediaShareRewind,
                                QSize(16, 16), buttonRow);
    m_playButton = iconButton(QStringLiteral("play_button"), Theme::Icon::kMediaSharePlay,
                              QSize(16, 16), buttonRow);
    m_playButton->setCheckable(true);
    buttonLayout->addSpacing(17);
    buttonLayout->addStretch();
    buttonLayout->addWidget(m_rewindButton);
    buttonLayout->addSpacing(20);
    buttonLayout->addWidget(m_playButton);
    buttonLayout->addSpacing(20);
    buttonLayout->addWidget(m_fastForwardButton);
    buttonLayout->addStretch();

    footerLayout->addStretch();
    footerLayout->addWidget(m_awaitRow);
    footerLayout->addWidget(buttonRow);
    footerLayout->addWidget(progressRow);

    // Each action serves both its footer button and the context menu, so the two ways in share one
    // handler. The page owns them, and they outlive any menu that lists them.
    m_fastForwardAction = new QAction(KivoWordings::m_play_fast_forward, this);
    m_rewindAction = new QAction(KivoWordings::m_play_rewind, this);
    connect(m_fastForwardAction, &QAction::triggered, this,
            &TSharingMediaPage::onMenuFastForwardRequested);
    connect(m_rewindAction, &QAction::triggered, this,
            &TSharingMediaPage::onMenuFastBackwardRequested);
    m_fastForwardButton->attachAction(m_fastForwardAction, nullptr);
    m_rewindButton->attachAction(m_rewindAction, nullptr);

    m_awaitRow->hide();
    m_footer->show();

    // A child of the page, not of the footer, so it can stand above the footer's edge. Hiding the
    // footer therefore does not hide it; hideFooterView and enableOperate do so themselves.
    m_volumePopup = new QFrame(this);
    m_volumePopup->setObjectName(QStringLiteral("banner_view"));
    m_volumePopup->setFixedSize(22, 84);
    m_volumeSlider = new QSlider(m_volumePopup);
    m_volumeSlider->setRange(0, 100);
    m_volumeSlider->setFixedSize(12, 72);
    // The focus leaving this slider is what closes the pop-up. Installing the same filter again in
    // enableOperate does not make it run twice.
    m_volumeSlider->installEventFilter(this);
    connect(m_volumeSlider, &QSlider::valueChanged, this,
            &TSharingMediaPage::onVolumeSliderValueChanged);
    auto* popupLayout = new QVBoxLayout(m_volumePopup);
    popupLayout->setContentsMargins(0, 0, 0, 0);
    popupLayout->setSpacing(0);
    popupLayout->addSpacing(6);
    auto* sliderRow = new QHBoxLayout;
    sliderRow->setContentsMargins(0, 0, 0, 0);
    sliderRow->setSpacing(0);
    sliderRow->addStretch();
    sliderRow->addWidget(m_volumeSlider);
    sliderRow->addStretch();
    popupLayout->addLayout(sliderRow);
    popupLayout->addSpacing(6);
    m_volumePopup->hide();

    m_thinProgress = new QSlider(Qt::Horizontal, this);
    m_thinProgress->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_thinProgress->setRange(0, 100);
    m_thinProgress->setFixedHeight(2);
    // Display only: it takes no input and has no handler that writes to an action.
    m_thinProgress->setEnabled(false);
    m_thinProgress->setProperty("simplified", QStringLiteral("true"));
    m_thinProgress->hide();
    // Keeps the thin line level with the seek slider for drags, steps and outside calls. It is
    // silent while showProgress blocks the slider's signals.
    connect(m_progressSlider, &QSlider::valueChanged, m_thinProgress, &QSlider::setValue);

    m_awaitTip = new QLabel(KivoWordings::m_media_await_playing, this);
    m_awaitTip->setObjectName(QStringLiteral("title_label"));
    m_awaitTip->adjustSize();
    m_awaitTip->hide();

    m_pauseTip = new QFrame(this);
    m_pauseTip->setObjectName(QStringLiteral("pause_container"));
    m_pauseTip->setFixedHeight(40);
    auto* pauseLayout = new QHBoxLayout(m_pauseTip);
    pauseLayout->setContentsMargins(14, 0, 14, 0);
    pauseLayout->setSpacing(0);
    pauseLayout->addWidget(translucentLabel(QStringLiteral("pause_label"),
                                            KivoWordings::m_media_pausing, m_pauseTip));
    // Fixes the size that resizeEvent centres. Unlike the other tips this one is not hidden here,
    // in line with m_watcherPaused starting as true.
    m_pauseTip->adjustSize();

    m_centrePlayButton = iconButton(QStringLiteral("center_play_btn"),
                                    Theme::Icon::kMediaShareCenterPlay, QSize(72, 72), this);
    m_centrePlayButton->setIconSize(QSize(72, 72));
    // A radius of 36 is half of the 72-pixel side, which makes the button a circle.
    m_centrePlayButton->setStyleSheet(
        QStringLiteral("background:rgba(0,0,0,0.9);border-radius:36px;"));
    m_centrePlayButton->hide();
}

// Stores the tips for both play states, because setPlayButtonToolTip picks between them later on
// each toggle. The null checks let it run before the buttons exist.
void TSharingMediaPage::retranslateUi() {
    m_playTipText = KivoWordings::m_media_play;
    m_pauseTipText = KivoWordings::m_pause;
    if (m_playButton != nullptr)
        setPlayButtonToolTip(m_playButton->isChecked());
    m_volumeTipText = KivoWordings::m_volume_adjust;
    if (m_volumeButton != nullptr)
        m_volumeButton->setToolTip(m_volumeTipText);
}

// An empty function is ignored, so m_cursorPosition can be called on every footer tick without a
// check.
void TSharingMediaPage::setCursorPositionSource(std::function<QPoint()> source) {
    if (source)
        m_cursorPosition = std::move(source);
}

// Whole days are dropped: 3725 gives 01:02:05, and 90061, a day and 3661 seconds, gives 01:01:01.
QString TSharingMediaPage::timeDesc(int seconds) {
    const int withinDay = seconds % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(withinDay / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The audio flag is taken before the background is rebuilt, since it decides which view is made. A
// null source leaves flag and background as they are but is still passed to the base.
void TSharingMediaPage::attachSource(QSharedPointer<KivoVideoSourceModel> source) {
    if (!source.isNull()) {
        m_audioOnly = source->isAudioOnly();
        updateBackgroundView();
    }
    TSharingVideoPage::attachSource(source);
}

void TSharingMediaPage::updateBackgroundView() {
    KivoVideoSourcePlayer* player = videoPlayer();
    if (player == nullptr)
        return;
    // Deletion waits for the event loop, so the old view is still a valid object while the player
    // is given the new one.
    if (QWidget* old = player->backgroundView())
        old->deleteLater();
    if (m_audioOnly) {
        player->attachBackgroundView(new KivoAudioWaveView(nullptr));
        player->setBackgroundTransparent(false);
    } else {
        // A sentence wider than the page wraps rather than runs off both sides.
        QLabel* label = makeSharingWaitingLabel();
        // The text may have been set before this label existed, or while another background was
        // up; the stored copy brings it over.
        label->setText(m_backgroundText);
        // It shows while no picture does: the pause tip waits meanwhile.
        label->installEventFilter(this);
        player->attachBackgroundView(label);
        player->setBackgroundTransparent(true);
    }
    player->setBackgroundViewRaise(true);
}

// Stores the text before looking for a player or label, so a label made later by
// updateBackgroundView still gets it.
void TSharingMediaPage::setBackgroundText(const QString& text) {
    m_backgroundText = text;
    KivoVideoSourcePlayer* player = videoPlayer();
    if (player == nullptr)
        return;
    if (auto* label = qobject_cast<QLabel*>(player->backgroundView()))
        label->setText(text);
    // A new text sends no show or hide event, yet going from empty to filled, or back, changes
    // whether the pause tip may show.
    updatePauseTip();
}

// isVisible is false when a parent is hidden too, so the text counts as shown just when it can
// really appear. An empty text never counts, and the pause tip need not wait for it.
bool TSharingMediaPage::isBackgroundTextShown() const {
    KivoVideoSourcePlayer* player = videoPlayer();
    auto* label = player != nullptr ? qobject_cast<QLabel*>(player->backgroundView()) : nullptr;
    return label != nullptr && label->isVisible() && !label->text().isEmpty();
}

// One state text at a time: a watcher waiting for the first picture reads
// the waiting text, not the pause under it.
void TSharingMediaPage::updatePauseTip() {
    // The sharer is ruled out here because the centre play button already tells them the file is
    // paused.
    m_pauseTip->setVisible(!m_operable && m_watcherPaused && !isBackgroundTextShown());
}

// Switches the whole page between the two roles and may be repeated with the same value: a filter
// is not installed twice and the footer timer is restarted, not doubled. The flag is stored first
// because events raised by the steps below are handled against it.
void TSharingMediaPage::enableOperate(bool enabled) {
    HALLA_INFO << "enabled:" << enabled;
    m_operable = enabled;
    m_volumeUpKey->setEnabled(enabled);
    m_volumeDownKey->setEnabled(enabled);
    m_playKey->setEnabled(enabled);
    if (enabled) {
        m_volumeSlider->installEventFilter(this);
        // These two filters see every event of the application, so they are installed for the
        // sharer and removed for a watcher.
        qApp->installEventFilter(m_pointerWatch);
        qApp->installEventFilter(m_spaceWatch);
    } else {
        m_volumeSlider->removeEventFilter(this);
        qApp->removeEventFilter(m_pointerWatch);
        qApp->removeEventFilter(m_spaceWatch);
    }
    m_progressSlider->setEnabled(enabled);
    m_progressSlider->setProperty("simplified",
                                  enabled ? QStringLiteral("false") : QStringLiteral("true"));
    repolish(m_progressSlider);
    QAction* play = playAction();
    // Without a play action the sharer still gets the centre button; once an action is set,
    // setPlayAction shows or hides it by the checked state.
    if (play != nullptr && play->isChecked())
        m_centrePlayButton->hide();
    else
        m_centrePlayButton->setVisible(enabled);
    // Showing the footer sends a show event that also places it. The sharer's countdown to hiding
    // then begins, while a watcher gets the thin line in its place.
    m_footer->setVisible(enabled);
    if (enabled)
        restartFooterTimer();
    else
        m_thinProgress->show();
    if (!enabled)
        m_volumePopup->hide();
    adjustFooterView();
}

// The play button holds the one reference to the play action; there is no member for it as there
// is for volume and progress.
QAction* TSharingMediaPage::playAction() const {
    return m_playButton->attachedAction();
}

// Attaches the action and brings the page to the action's present state, because connecting to it
// reports nothing by itself. Null detaches, hides the play button and leaves the rest of the page
// as it was.
void TSharingMediaPage::setPlayAction(QAction* action) {
    if (QAction* old = playAction(); old != nullptr && old != action)
        disconnect(old, nullptr, this, nullptr);
    m_playButton->attachAction(action, nullptr);
    if (action == nullptr) {
        m_playButton->hide();
        return;
    }
    // Clears any earlier connection, so setting the same action twice still gives one call per
    // toggle.
    disconnect(action, nullptr, this, nullptr);
    connect(action, &QAction::toggled, this, &TSharingMediaPage::onPlayActionToggled);
    onPlayActionToggled(action->isChecked());
    // Visibility and the enabled state are copied as they are now; this also brings back a button
    // hidden by an earlier null.
    m_playButton->setVisible(action->isVisible());
    m_playButton->setEnabled(action->isEnabled());
    setPlayButtonToolTip(action->isChecked());
    // A watcher whose file has not started sees the waiting text: in the footer's row if the
    // footer is up, otherwise in the tip on the page.
    const bool awaiting = !m_operable && !action->isChecked();
    m_awaitRow->setVisible(awaiting);
    adjustFooterView();
    if (awaiting && m_footer->isHidden())
        m_awaitTip->show();
    // onPlayActionToggled may just have shown the pause tip, which would stand beside the waiting
    // text.
    m_pauseTip->hide();
    if (m_operable) {
        // The centre button shares the play action, so a click on it takes the same path as the
        // footer's button.
        m_centrePlayButton->attachAction(action, nullptr);
        m_centrePlayButton->setVisible(!action->isChecked());
    }
}

void TSharingMediaPage::onPlayActionToggled(bool checked) {
    syncVideoPlayState(checked ? TShareModel::kVideoPlayStatePlaying
                               : TShareModel::kVideoPlayStatePaused);
}

// Both roles end here: the sharer through the action's toggled signal, a watcher through a direct
// call. Any state other than playing is shown as paused. A paused watcher has m_watcherPaused set
// and gets the pause tip unless the waiting text is up; a paused sharer gets the centre button.
void TSharingMediaPage::syncVideoPlayState(TShareModel::VideoPlayState state) {
    const bool playing = state == TShareModel::kVideoPlayStatePlaying;
    QString text = QStringLiteral("isPlaying: %1, operationEnabled: %2, ")
                       .arg(playing ? 1 : 0)
                       .arg(m_operable ? 1 : 0);
    if (playing && !m_operable) {
        text += QStringLiteral("hide play pending tipview && ");
        m_awaitRow->hide();
        adjustFooterView();
    }
    if (!m_operable) {
        text += QStringLiteral("%1 pause tip && ")
                    .arg(playing ? QStringLiteral("hide") : QStringLiteral("show"));
        m_watcherPaused = !playing;
        updatePauseTip();
    } else {
        m_centrePlayButton->setVisible(!playing);
    }
    if (playing) {
        text += QStringLiteral("hide simplified tip");
        m_awaitTip->hide();
    }
    HALLA_INFO << text;
    setPlayButtonToolTip(playing);
    m_playButton->setIconName(QString::fromLatin1(playing ? Theme::Icon::kMediaSharePause
                                                          : Theme::Icon::kMediaSharePlay));
}

// The tip names what a click will do, so a playing file offers pause.
void TSharingMediaPage::setPlayButtonToolTip(bool playing) {
    const QString& tip = playing ? m_pauseTipText : m_playTipText;
    // A custom tip stays when the action changes; the tooltip shows it too.
    m_playButton->setCustomToolTip(tip);
    m_playButton->setToolTip(tip);
}

void TSharingMediaPage::showProgress(int seconds) {
    // Without the block, a position reported by the action would run onProgressSliderValueChanged
    // and be written back as a seek. The block also cuts the link to the thin line, so that is set
    // by hand below.
    const QSignalBlocker block(m_progressSlider);
    m_progressSlider->setValue(seconds);
    m_thinProgress->setValue(seconds);
    m_currentTime->setText(timeDesc(seconds));
}

// The slot is a QPointer, so an action destroyed meanwhile reads as null and there is nothing to
// disconnect. The false result lets a setter return before it reads or connects the same action
// again.
bool TSharingMediaPage::replaceAction(QPointer<QAction>& slot, QAction* action) {
    if (action == slot)
        return false;
    if (slot != nullptr)
        disconnect(slot, nullptr, this, nullptr);
    slot = action;
    return true;
}

// The page does not hear its own write.
void TSharingMediaPage::writeUnheard(QAction* action, int data, void (TSharingMediaPage::*slot)()) {
    // Drops all connections from the action to the page, then restores the one given, so that slot
    // must be the page's whole interest in the action. Blocking the action's signals instead would
    // also silence its other listeners. The action must not be null.
    disconnect(action, nullptr, this, nullptr);
    action->setData(data);
    connect(action, &QAction::changed, this, slot);
}

void TSharingMediaPage::setProgressAction(QAction* action) {
    if (!replaceAction(m_progressAction, action))
        return;
    // Milliseconds become whole seconds by truncation, so 61999 shows as 61.
    if (action != nullptr)
        showProgress(action->data().toInt() / 1000);
    m_progressSlider->setVisible(action != nullptr);
    if (action != nullptr)
        connect(action, &QAction::changed, this, &TSharingMediaPage::onProgressActionDataChanged);
}

void TSharingMediaPage::onProgressActionDataChanged() {
    // The action is taken from the sender, so this works as a slot; called directly it finds none
    // and returns.
    auto* action = qobject_cast<QAction*>(sender());
    if (action == nullptr)
        return;
    // With a maximum of 90, a report of 90400 ms becomes 90 and is shown as 0. While the maximum
    // is 0, every position from 0 upwards shows as 0.
    int seconds = action->data().toInt() / 1000;
    // The end of the file shows the start again.
    if (seconds >= m_progressSlider->maximum())
        seconds = 0;
    showProgress(seconds);
}

// Turns a slider move into a seek: 75 is written as 75000 ms. With no action nothing is written,
// but the thin line still follows through its own connection.
void TSharingMediaPage::onProgressSliderValueChanged(int value) {
    if (m_progressAction == nullptr)
        return;
    writeUnheard(m_progressAction, value * 1000, &TSharingMediaPage::onProgressActionDataChanged);
    // The page does not hear the write above, so the label has to be set here.
    m_currentTime->setText(timeDesc(value));
}

void TSharingMediaPage::setProgressMaxAction(QAction* action) {
    if (!replaceAction(m_progressMaxAction, action))
        return;
    if (action == nullptr)
        return;
    // This action counts in seconds, unlike the progress action, so nothing is divided.
    setProgressMaxValue(action->data().toUInt());
    connect(action, &QAction::changed, this, &TSharingMediaPage::onProgressMaxActionDataChanged);
}

void TSharingMediaPage::onProgressMaxActionDataChanged() {
    if (qobject_cast<QAction*>(sender()) == nullptr || m_progressMaxAction == nullptr)
        return;
    setProgressMaxValue(m_progressMaxAction->data().toUInt());
}

// Both sliders run from 0 to the length in seconds, which lets a slider value be used directly as
// a position.
void TSharingMediaPage::setProgressMaxValue(quint64 seconds) {
    HALLA_INFO << "max value msecs:" << seconds << " secs:" << seconds;
    const int maximum = static_cast<int>(seconds);
    m_progressSlider->setRange(0, maximum);
    m_thinProgress->setRange(0, maximum);
    m_totalTime->setText(timeDesc(maximum));
}

// Signals stay on, so on the sharer's page this is a real seek, while a watcher's page, having no
// progress action, just moves its bars.
void TSharingMediaPage::setProgressSliderValue(int seconds) {
    m_progressSlider->setValue(
        qBound(m_progressSlider->minimum(), seconds, m_progressSlider->maximum()));
}

// The clamp in setProgressSliderValue handles both ends: with a maximum of 100, a step forward
// from 95 stops at 100 and a step back from 10 stops at 0.
void TSharingMediaPage::onMenuFastForwardRequested() {
    if (m_operable)
        setProgressSliderValue(m_progressSlider->value() + kSeekStepSeconds);
}

void TSharingMediaPage::onMenuFastBackwardRequested() {
    if (m_operable)
        setProgressSliderValue(m_progressSlider->value() - kSeekStepSeconds);
}

void TSharingMediaPage::setVolumeAction(QAction* action) {
    if (!replaceAction(m_volumeAction, action))
        return;
    if (action == nullptr)
        return;
    const int volume = action->data().toInt();
    HALLA_INFO << "init volume slider by action value:" << volume;
    {
        // The starting volume comes from the action and must not be written back to it.
        const QSignalBlocker block(m_volumeSlider);
        m_volumeSlider->setValue(volume);
    }
    m_rememberedVolume = volume;
    m_muted = false;
    connect(action, &QAction::changed, this, &TSharingMediaPage::onVolumnActionDataChanged);
}

void TSharingMediaPage::onVolumnActionDataChanged() {
    auto* action = qobject_cast<QAction*>(sender());
    if (action == nullptr)
        return;
    const int volume = action->data().toInt();
    {
        const QSignalBlocker block(m_volumeSlider);
        m_volumeSlider->setValue(volume);
    }
    // Zero from outside leaves the mute flag and the remembered volume alone, so releasing a mute
    // can still restore the earlier level.
    if (volume > 0) {
        m_muted = false;
        m_rememberedVolume = volume;
    }
    updateVolumeIcon(volume);
}

void TSharingMediaPage::onVolumeSliderValueChanged(int value) {
    if (m_volumeAction == nullptr)
        return;
    HALLA_INFO << "value:" << value;
    // Must come before the flag is cleared below: a drag from a muted 0 up to 30 ends the mute
    // without replacing the remembered volume.
    if (!m_muted)
        m_rememberedVolume = value;
    if (value > 0)
        m_muted = false;
    // A change while muted thus keeps the volume that releasing the mute
    // restores.
    writeUnheard(m_volumeAction, value, &TSharingMediaPage::onVolumnActionDataChanged);
    updateVolumeIcon(value);
}

// Goes by the volume, not by m_muted, so a slider dragged down to 0 shows the mute icon as well.
void TSharingMediaPage::updateVolumeIcon(int volume) {
    m_volumeButton->setIconName(QString::fromLatin1(volume != 0 ? Theme::Icon::kMediaShareSound
                                                                : Theme::Icon::kMediaShareMute));
}

void TSharingMediaPage::onMenuMuteRequested() {
    if (!m_operable)
        return;
    const bool wasMuted = m_muted;
    // The flag has to change before the slider moves, because the slider's handler reads it.
    // Muting at 40 sets the flag, then the move to 0 leaves 40 remembered; the next call clears
    // the flag and moves the slider back to 40.
    m_muted = !m_muted;
    m_volumeSlider->setValue(wasMuted ? m_rememberedVolume : 0);
}

// As the slider moved: the action and the icon follow, and a mute ends.
void TSharingMediaPage::stepVolume(int delta) {
    // The clamp turns 95 plus 10 into 100 and 5 minus 10 into 0. Stepping up from a mute starts at
    // the slider's 0, not at the remembered volume.
    if (m_operable && m_volumeAction != nullptr)
        m_volumeSlider->setValue(qBound(0, m_volumeSlider->value() + delta, 100));
}

// Space and the context menu both come here. The page changes no state itself: the action's
// toggled signal leads back to syncVideoPlayState.
void TSharingMediaPage::onMenuPlayRequested() {
    QAction* play = playAction();
    if (m_operable && play != nullptr)
        play->trigger();
}

void TSharingMediaPage::onVolumeSetterButtonClicked() {
    if (m_volumePopup->isVisible()) {
        m_volumePopup->hide();
        return;
    }
    // The button lies inside the footer's rows, while the pop-up is placed in page coordinates.
    const QPoint buttonTopLeft = m_volumeButton->mapTo(this, QPoint(0, 0));
    // Centres the pop-up over the button with its lower edge at the button's top. A 16-pixel
    // button at (400, 300) puts the 22x84 pop-up at (397, 216).
    m_volumePopup->move(buttonTopLeft.x() + m_volumeButton->width() / 2 -
                            m_volumePopup->width() / 2,
                        buttonTopLeft.y() - m_volumePopup->height());
    m_volumePopup->show();
    m_volumePopup->raise();
    // The pop-up closes when this slider loses the focus, so the slider must have it first.
    m_volumeSlider->setFocus();
}

// The page is embedded in a graphics scene, where its own window is not the one on screen. The
// window of the scene's first view is asked instead; without a proxy, scene or view the answer is
// false.
bool TSharingMediaPage::isInFullScreenWindow() const {
    QGraphicsProxyWidget* proxy = graphicsProxyWidget();
    if (proxy == nullptr || proxy->scene() == nullptr || proxy->scene()->views().isEmpty())
        return false;
    QWidget* window = proxy->scene()->views().first()->window();
    return window != nullptr && window->isFullScreen();
}

// Centres the footer at the bottom, then lifts it by the gap. On an 800x600 page the 460x52 footer
// goes to (170, 542), or to (170, 478) in full screen. Raising it keeps it above its siblings.
void TSharingMediaPage::adjustFooterView() {
    QRect footer = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignHCenter | Qt::AlignBottom,
                                       m_footer->size(), rect());
    footer.moveTop(footer.top() - (isInFullScreenWindow() ? kFullScreenFooterGap : kFooterGap));
    m_footer->setGeometry(footer);
    m_footer->raise();
}

// The footer and the thin line take turns, as do the footer's waiting row and the separate waiting
// tip.
void TSharingMediaPage::showFooterView() {
    m_thinProgress->hide();
    m_awaitTip->hide();
    m_footer->show();
}

void TSharingMediaPage::hideFooterView() {
    m_thinProgress->show();
    // isVisibleTo asks whether the row would show with its footer up, so the answer does not
    // depend on the footer being visible.
    if (m_awaitRow->isVisibleTo(m_footer))
        m_awaitTip->show();
    m_footer->hide();
    m_volumePopup->hide();
}

void TSharingMediaPage::restartFooterTimer() {
    // Without this, a second timer would start and the first one's ID would be lost, leaving it
    // running.
    stopFooterTimer();
    m_footerTimer = startTimer(kFooterTickMs, Qt::CoarseTimer);
}

void TSharingMediaPage::stopFooterTimer() {
    if (m_footerTimer != 0)
        killTimer(m_footerTimer);
    m_footerTimer = 0;
}

void TSharingMediaPage::timerEvent(QTimerEvent* event) {
    // Timers started elsewhere in the class chain belong to the base.
    if (event->timerId() != m_footerTimer || m_footerTimer == 0) {
        TSharingVideoPage::timerEvent(event);
        return;
    }
    // A timer still running after the page became a watcher's has no effect.
    if (!m_operable)
        return;
    // The cursor is polled instead of waiting for enter and leave events. While it rests on the
    // footer the count starts over, so the footer stays.
    if (m_footer->rect().contains(m_footer->mapFromGlobal(m_cursorPosition()))) {
        m_outsideTicks = 0;
        return;
    }
    // Thirty ticks of 100 ms in a row off the footer hide it. The timer then stops, and
    // onPointerMoved starts it again.
    if (++m_outsideTicks >= kFooterHideTicks) {
        m_outsideTicks = 0;
        hideFooterView();
        stopFooterTimer();
    }
}

void TSharingMediaPage::mouseMoveEvent(QMouseEvent* event) {
    TSharingVideoPage::mouseMoveEvent(event);
    onPointerMoved();
}

// Any move restarts the count, so the footer stays while the pointer keeps moving anywhere on the
// page. The timer is restarted just when the footer was hidden, since hiding had stopped it.
void TSharingMediaPage::onPointerMoved() {
    m_outsideTicks = 0;
    if (m_operable && m_footer->isHidden()) {
        showFooterView();
        restartFooterTimer();
    }
}

bool TSharingMediaPage::eventFilter(QObject* watched, QEvent* event) {
    const bool shownOrHidden = event->type() == QEvent::Show || event->type() == QEvent::Hide;
    KivoVideoSourcePlayer* player = videoPlayer();
    // The player is asked for its present background each time, so events from a view already
    // replaced are ignored.
    if (shownOrHidden && player != nullptr && watched == player->backgroundView())
        updatePauseTip();
    // The window may have entered or left full screen while the footer was hidden, which changes
    // the gap.
    if (watched == m_footer && event->type() == QEvent::Show)
        adjustFooterView();
    else if (watched == m_volumeSlider && event->type() == QEvent::FocusOut && m_operable)
        m_volumePopup->hide();
    return TSharingVideoPage::eventFilter(watched, event);
}

// No layout holds these overlays, so each is placed again for the new size. The centred ones rely
// on the sizes fixed in buildChildren.
void TSharingMediaPage::resizeEvent(QResizeEvent* event) {
    TSharingVideoPage::resizeEvent(event);
    adjustFooterView();
    m_pauseTip->setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, m_pauseTip->size(), rect()));
    m_centrePlayButton->setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, m_centrePlayButton->size(), rect()));
    // The last pixel row. At 800x600 the 2-pixel line goes to (1, 597) and is 798 wide, leaving
    // one pixel free at either side and below.
    const int bottom = height() - 1;
    m_thinProgress->move(1, bottom - m_thinProgress->height());
    m_thinProgress->setFixedWidth(width() - 2);
    m_awaitTip->move(10, bottom - m_awaitTip->height() - 10);
    // Null when the page was created without a watermark.
    if (m_watermark != nullptr)
        m_watermark->resize(size());
}

void TSharingMediaPage::mouseDoubleClickEvent(QMouseEvent* event) {
    TSharingVideoPage::mouseDoubleClickEvent(event);
    QAction* play = playAction();
    if (m_operable && play != nullptr) {
        // Taking the margin off a centred rectangle splits it evenly: on a 600-pixel page the zone
        // is 522 high and leaves 39 pixels at the top and at the bottom.
        const QRect zone = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                               QSize(width(), height() - kDoubleClickMargin),
                                               rect());
        if (zone.contains(event->pos())) {
            HALLA_INFO << "trigger play action by double click";
            play->trigger();
        }
    }
    // Accepted whether or not it toggled play, so the double click does not go on to a parent
    // widget.
    event->accept();
}

void TSharingMediaPage::contextMenuEvent(QContextMenuEvent* event) {
    QAction* play = playAction();
    if (!m_operable || play == nullptr)
        return;
    // popup returns at once, so the menu has to outlive this call; it deletes itself when closed.
    // A new one is built each time, which keeps the play and mute wording in step with the current
    // state.
    auto* menu = new KivoMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFixedWidth(140);
    menu->addAction(play->isChecked() ? KivoWordings::m_pause : KivoWordings::m_media_play, this,
                    &TSharingMediaPage::onMenuPlayRequested);
    menu->addSeparator();
    menu->addAction(m_fastForwardAction);
    menu->addAction(m_rewindAction);
    menu->addSeparator();
    menu->addAction(m_muted ? KivoWordings::m_cancel_mute : KivoWordings::m_mute, this,
                    &TSharingMediaPage::onMenuMuteRequested);
    menu->popup(event->globalPos());
}

}  // namespace sorvel::inroom::ui
