// The sharing area's page of a shared media file: the file's frames (or an
// audio wave when it has no picture) and, for the member who shares it, the
// player controls: a footer with rewind, play/pause, fast forward, a seek
// slider between two time labels and a volume pop-up, a centre play button,
// double click and a context menu. Watchers see a pause tip while the file
// does not play (not while the background's waiting text shows: one state
// text at a time) and a thin progress line.
//
// The page drives no player: it writes the media share manager's four
// actions (play: checked = playing; volume 0..100; progress in ms; maximum
// in s, read only), which only the sharer gets; a watcher's page is driven
// through syncVideoPlayState, setProgressSliderValue and
// setProgressMaxValue. Positions inside the page are whole seconds. Actions
// are not owned; one destroyed leaves the page without it. Main thread only.
#pragma once

#include <functional>

#include <QPointer>
#include <QSharedPointer>
#include <QString>

#include "common/models/share_model.h"
#include "ui/in_room/normal_sharing/t_sharing_video_page.h"

class KivoToolButton;
class KivoVideoSourceModel;
class KivoWindowWatermark;
class QAction;
class QFrame;
class QLabel;
class QShortcut;
class QSlider;

namespace sorvel::inroom::ui {

class TSharingMediaPage : public TSharingVideoPage {
    Q_OBJECT

  public:
    static constexpr int kFooterTickMs = 100;
    // Ticks with the cursor off the footer before it hides (3 s).
    static constexpr int kFooterHideTicks = 30;
    static constexpr int kSeekStepSeconds = 15;
    // What Up and Down add to or take from the sharer's volume (0 to 100).
    static constexpr int kVolumeKeyStep = 10;

    TSharingMediaPage(QSharedPointer<KivoVideoSourceModel> source,
                      QWidget* surface,
                      bool watermark,
                      QObject* parent = nullptr);
    ~TSharingMediaPage() override;

    // Takes the source's audio-only flag (null keeps it) and shows it.
    void attachSource(QSharedPointer<KivoVideoSourceModel> source);
    void updateBackgroundView();
    void setBackgroundText(const QString& text);
    QString backgroundText() const { return m_backgroundText; }

    // The sharer's display (true) or a watcher's (false).
    void enableOperate(bool enabled);
    bool isOperable() const { return m_operable; }

    // Null detaches; the same action again changes nothing.
    void setPlayAction(QAction* action);
    void setVolumeAction(QAction* action);
    void setProgressAction(QAction* action);
    void setProgressMaxAction(QAction* action);
    QAction* playAction() const;

    void syncVideoPlayState(TShareModel::VideoPlayState state);
    void setProgressMaxValue(quint64 seconds);
    // Clamped into the slider's range.
    void setProgressSliderValue(int seconds);

    void adjustFooterView();
    void showFooterView();
    void hideFooterView();

    // "hh:mm:ss" of the seconds within one day.
    static QString timeDesc(int seconds);

    KivoWindowWatermark* watermark() const { return m_watermark; }
    bool isMuted() const { return m_muted; }
    // The footer timer's ID, 0 while it is not running: a test delivers its
    // ticks as timer events.
    int footerTimerId() const { return m_footerTimer; }
    // Where the footer timer reads the cursor (global); QCursor::pos by default.
    void setCursorPositionSource(std::function<QPoint()> source);

    void retranslateUi() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  protected slots:
    void onPlayActionToggled(bool checked);
    void onVolumeSliderValueChanged(int value);
    void onProgressSliderValueChanged(int value);
    void onProgressActionDataChanged();
    void onProgressMaxActionDataChanged();
    void onVolumeSetterButtonClicked();
    void onVolumnActionDataChanged();
    void onMenuPlayRequested();
    void onMenuFastForwardRequested();
    void onMenuFastBackwardRequested();
    void onMenuMuteRequested();

  private:
    void buildChildren();
    // Stores `action` in `slot`, dropping the old one's connections; false
    // when it is already there.
    bool replaceAction(QPointer<QAction>& slot, QAction* action);
    void writeUnheard(QAction* action, int data, void (TSharingMediaPage::*slot)());
    // A move over the page or anything on it shows the footer.
    void onPointerMoved();
    void restartFooterTimer();
    void stopFooterTimer();
    void showProgress(int seconds);
    bool isBackgroundTextShown() const;
    void updatePauseTip();
    void setPlayButtonToolTip(bool playing);
    void updateVolumeIcon(int volume);
    void stepVolume(int delta);
    bool isInFullScreenWindow() const;

    class PointerWatch;

    bool m_audioOnly = false;
    QString m_backgroundText;
    bool m_operable = false;
    // A watcher's page: the sharer's file does not play (nor yet known to).
    bool m_watcherPaused = true;
    bool m_muted = false;
    int m_rememberedVolume = 0;
    QPointer<QAction> m_volumeAction;
    QPointer<QAction> m_progressAction;
    QPointer<QAction> m_progressMaxAction;
    QAction* m_fastForwardAction = nullptr;
    QAction* m_rewindAction = nullptr;
    QString m_playTipText;
    QString m_pauseTipText;
    QString m_volumeTipText;
    int m_footerTimer = 0;
    int m_outsideTicks = 0;
    std::function<QPoint()> m_cursorPosition;
    PointerWatch* m_pointerWatch;

    QFrame* m_footer = nullptr;
    QFrame* m_awaitRow = nullptr;
    QLabel* m_currentTime = nullptr;
    QLabel* m_totalTime = nullptr;
    QSlider* m_progressSlider = nullptr;
    KivoToolButton* m_volumeButton = nullptr;
    KivoToolButton* m_fastForwardButton = nullptr;
    KivoToolButton* m_rewindButton = nullptr;
    KivoToolButton* m_playButton = nullptr;
    QFrame* m_volumePopup = nullptr;
    QSlider* m_volumeSlider = nullptr;
    // Up and Down, the sharer's volume keys, and Space, the play key, while
    // the page shows; Space stays with a focus that uses it.
    QShortcut* m_volumeUpKey = nullptr;
    QShortcut* m_volumeDownKey = nullptr;
    QShortcut* m_playKey = nullptr;
    QObject* m_spaceWatch = nullptr;
    QSlider* m_thinProgress = nullptr;
    QLabel* m_awaitTip = nullptr;
    QFrame* m_pauseTip = nullptr;
    KivoToolButton* m_centrePlayButton = nullptr;
    KivoWindowWatermark* m_watermark = nullptr;
};

}  // namespace sorvel::inroom::ui
