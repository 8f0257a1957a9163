// The header of the open-shares list in the top tool bar: the current
// share's kind icon, its shortened title, an animated wave while the current
// media file plays, and a drop-down arrow; and, as a separate pop-up window,
// the list of every open share. Each playing media share animates its wave
// (in the header for the current share, in the list rows for all) on its own
// 100-ms timer. The header sizes itself to its content and reports its width;
// while read-only (no share right) the icon and the arrow are hidden and the
// pop-up stays closed.
//
// Owned by the current-sharing controller's main view; the pop-up has no
// parent and goes with the view. Main thread only.
#pragma once

#include <QMap>
#include <QMetaObject>
#include <QPointer>
#include <QSharedPointer>

#include "common/models/share_model.h"
#include "platform/widget_toolkit/kivo_widget.h"

class KivoCurrentSharingModuleList;
class KivoCurrentSharingModuleListModel;
class KivoToolButton;
class QFrame;
class QLabel;
class QPainter;
class TMemberModel;

class KivoCurrentSharingModuleView : public KivoWidget {
    Q_OBJECT
  public:
    static constexpr int kHeaderHeight = 32;
    static constexpr int kTitleWidth = 144;

    struct MediaWaveInfo {
        bool rising = true;
        int level = 0;
        int timerId = 0;
        qulonglong shareId = 0;
        QMetaObject::Connection connection;
    };

    explicit KivoCurrentSharingModuleView(QWidget* parent = nullptr);
    ~KivoCurrentSharingModuleView() override;

    KivoCurrentSharingModuleList* list() const { return m_list; }
    QWidget* dropDown() const { return m_dropDown; }
    QWidget* header() const { return m_header; }
    bool isDropListVisible() const;
    // Opens or closes the pop-up (through the arrow, later in the event loop).
    void showDropList(bool show);
    void setReadOnly(bool readOnly);
    void adjustViewWidth();
    void adjustSizeByModelRowCount(int rows);
    void attachSelfModel(const QSharedPointer<TMemberModel>& self);
    void refreshCurrentSharingMediaWave(KivoCurrentSharingModuleListModel* model);
    void refreshOtherSharingMediaWave(KivoCurrentSharingModuleListModel* model);
    const QMap<qulonglong, MediaWaveInfo>& waves() const { return m_waves; }
    qulonglong currentMediaId() const { return m_currentMediaId; }

  signals:
    void hover(bool isHover);
    void viewModeChanged(int viewMode);
    void customSizeChanged(int width);

  public slots:
    void onListRefresh(KivoCurrentSharingModuleListModel* listModel);
    void onViewModeChanged(int viewMode);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void onDropButtonClicked();
    void setArrowIcon(bool open);
    void placeDropDown();
    void clearWaves();
    void paintHeaderWave(QPainter* painter);
    void onCurrentMediaPlayStateChanged(const QSharedPointer<TShareModel>& share,
                                        TShareModel::VideoPlayState state);
    void onOtherMediaPlayStateChanged(const QSharedPointer<TShareModel>& share,
                                      TShareModel::VideoPlayState state);
    MediaWaveInfo newWave(const QSharedPointer<TShareModel>& share, bool current);
    bool isShownInPlace() const;

    QMap<qulonglong, MediaWaveInfo> m_waves;
    qulonglong m_currentMediaId = 0;
    QSharedPointer<TMemberModel> m_self;
    QFrame* m_header = nullptr;
    QLabel* m_kindIcon = nullptr;
    QWidget* m_iconSpacing = nullptr;
    QLabel* m_title = nullptr;
    QWidget* m_waveSpacer = nullptr;
    QWidget* m_waveContainer = nullptr;
    KivoToolButton* m_waveButton = nullptr;
    KivoToolButton* m_dropButton = nullptr;
    KivoCurrentSharingModuleList* m_list = nullptr;
    QPointer<QWidget> m_dropDown;
};
