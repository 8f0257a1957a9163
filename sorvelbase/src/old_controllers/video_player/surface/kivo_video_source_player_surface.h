// KivoVideoSourcePlayerSurface: the overlay laid over a video tile. It shows
// the member's name with a role suffix and a speaking wave, an optional
// second line, a row of round buttons (camera, microphone, more), a
// network-quality tip, a dark hover mask and a hidden statistics strip. The
// tile feeds it the frame state and asks it to re-place its parts on every
// repaint; requests it cannot serve itself leave as signals.
//
// Surface modes: 0 seat style (buttons only while hovered), 1 pure-video
// style (buttons always, larger), 2 screen-share style (as 1, no more button,
// no layout rules). Created by the page that owns the tile, usually without
// parent; the tile adopts it. Main thread only.
#pragma once

#include <memory>

#include <QFrame>
#include <QMargins>
#include <QMetaObject>
#include <QPointer>
#include <QRectF>
#include <QVector>
#include <QWidget>

#include "common/models/member_model.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "old_controllers/video_player/surface/kivo_surface_menu_model.h"
#include "old_controllers/video_player/surface/name_badge_text.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

class QAction;
class QLabel;
class QToolButton;
class KivoDrawMicWaveHelper;

class KivoVideoSourcePlayerSurface : public QWidget {
    Q_OBJECT

  public:
    enum SurfaceMode : int { kSeatStyle = 0, kPureVideoStyle = 1, kScreenShareStyle = 2 };
    enum FitMode : int { kFitModeAspectFit = 1, kFitModeAspectFill = 2 };

    KivoVideoSourcePlayerSurface(SurfaceMode mode, QWidget* parent);
    KivoVideoSourcePlayerSurface(SurfaceMode mode, const QString& displayName, QWidget* parent);
    ~KivoVideoSourcePlayerSurface() override;

    // Member data, kept as the name label's properties "id", "name",
    // "is_self", "is_host", "is_admin".
    void setUserInfo(const QString& id,
                     const QString& name,
                     bool isSelf,
                     bool isHost,
                     bool isAdmin);
    void updateUserDisplayInfo();
    // An empty text hides the second line and clears it.
    void setUserSubInfo(const QString& text);
    // Accepted; the overlay has no banner to show them.
    void setDisplayName(const QString&) {}
    void setDisplayNameAlignment(Qt::Alignment) {}
    // Null unless in a room.
    TMemberModelSharedPointer getMemberByID(const QString& id) const;
    int videoSourceCount() const;

    // Buttons and actions.
    void setPermissionAction(QAction* action);
    QAction* permissonAction() const { return m_permissionAction.data(); }
    void setMicAction(QAction* action);
    void setCameraAction(QAction* action);
    void setCloseAction(QAction*) {}
    KivoToolButton* micButton() const { return m_micButton; }
    KivoToolButton* cameraButton() const { return m_cameraButton; }
    // The speaking indicator next to the name.
    KivoToolButton* waveButton() const { return m_waveButton; }
    void showMicButton(bool show);
    void showMic(bool show) { showMicButton(show); }
    void showCameraBtn(bool show);
    void showMoreBtn(bool show);
    void enableMicButton(bool enable);
    void enableCameraButton(bool enable);

    // Mode, frame state and geometry; the tile calls these on every repaint.
    SurfaceMode surfaceMode() const { return m_surfaceMode; }
    void setSurfaceMode(const SurfaceMode& mode);
    FitMode fitMode() const { return m_fitMode; }
    void setFitMode(FitMode mode);
    void refresh();
    void videoFrameRenderring(bool rendering);
    void setSourceIsError(bool error);
    bool isUserInfoDisplayOnBottomRight() const { return m_bottomRight; }
    void setSoundLevel(int level, bool aboveThreshold);
    void updateStat(int quality, const QString& text);
    void updateVideoFrameRect(QRectF rect) { m_frameRect = rect; }
    QRectF videoFrameRect() const { return m_frameRect; }
    void updateUserInfoViewGeometry();
    void updateUserSubInfoViewGeometry();
    void updateOperationViewGeometry();
    void updateNetworkTipGeometry();
    // False shows the network tip, true hides it.
    void showNetwordQulityTip(bool good);
    QRect viewportRect() const { return QRect(QPoint(0, 0), geometry().size()); }

    // The tile menu's parts; nothing without an open menu.
    void addMenuSeeHim();
    void addMenuSetSpeech();
    void addMenuSelectSpeech();
    void addMenuPermission();
    void addMenuDraw();
    void addMenuOffStage();
    QVector<ItemInfo> getSeatsList() const;
    KivoMenu* moreMenu() const { return m_moreMenu.data(); }

    // For the speaking wave and tests: the wave's level + 2 (0 before any).
    int waveLevel() const { return m_waveLevel; }
    const KivoDrawMicWaveHelper* waveDrawer() const { return m_waveDrawer.get(); }

  signals:
    void contextMenuRequest();
    void networkQualityToastRequest();
    void seeHimRequest(bool confirm);
    void setSpeechRequest(QString id);
    void offStageRequest(QString userID, QString userName);

  public slots:
    void onThemeChanged(bool iconColorChanged, const QStringList& changedItem);
    void onMoreMenuRequest(bool checked);
    void onVideoSourceChanged();
    void onMicrophoneButtonClicked();
    void onCameraButtonClicked();
    void onMemberAttributeUpdated(ITMemberListService::MemberBaseAttribute attribute,
                                  TMemberModelSharedPointer member);

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Sizes and texts of seat style and of the large modes.
    struct Sizes {
        int button;
        double alpha;
        int infoHeight;
        int nameFontCentred;
        int badgeRadius;
        int nameFontBottomRight;
        const char* subColor;
        int subFont;
        int subGap;
        int lift;
        int inset;
        QMargins frameMargins;
        int micGap;  // between the caption's last glyph and the microphone
    };
    const Sizes& sizes() const;
    // The width the tile leaves for the name label beside the microphone.
    int nameRoom() const;
    // The microphone's width and the gap before it; 0 while it is hidden.
    int micWidth() const;
    void updateMicGap();
    // `y`, the name strip's top, moved where no bar of the room lies over it.
    int clearOfBars(int y, int gap) const;
    void showRoleLine(const name_badge_text::BadgeText& text);
    int badgeHeight() const;
    bool isLargeMode() const { return m_surfaceMode != kSeatStyle; }
    QString nameId() const;
    // The shown member's name, as set with the user information, and the
    // role suffix that follows it.
    QString memberName() const;
    QString nameSuffix() const;
    bool isOwnTile() const;

    // Moves `widget` only when it is elsewhere.
    static void place(QWidget* widget, const QPoint& position);
    void build();
    void buildOperationsView();
    void buildStatisticsStrip();
    void buildUserInfo();
    void buildNetworkTip();
    void joinRoom();
    void registerWavePainter();
    void paintWave(QPainter* painter);
    void applyWaveButtonLook(bool bottomRight);
    void setWaveHighlight(bool highlight);
    void applyNameFrameStyle();
    void countStatisticsPress();
    void placeStatisticsStrip();

    // Buttons (layout rules, hover, styling).
    void updateLargSizeModeOperationsVisibleState();
    void updateOperationViewHoverShow(bool hovered);
    void showHoverRow(const TMemberModelSharedPointer& member);
    void hideHoverRow(const TMemberModelSharedPointer& member);
    void setButtonHovered(QToolButton* button, bool hovered);
    QString buttonSheet() const;
    void toggleDevice(bool camera);
    void onMicActionChanged();
    void onCameraActionChanged();
    void onCameraActionDestroyed(QObject* action);
    QString speakerId() const;
    bool speakerChoiceEnabled() const;
    void onSpeakerRowClicked(const QModelIndex& index);

    FitMode m_fitMode = kFitModeAspectFit;
    QRectF m_frameRect;
    QFrame* m_mask = nullptr;
    QPointer<QAction> m_permissionAction;
    QFrame* m_operationsView = nullptr;
    KivoToolButton* m_micButton = nullptr;
    KivoToolButton* m_cameraButton = nullptr;
    KivoToolButton* m_moreButton = nullptr;
    int m_waveLevel = 0;
    QColor m_waveColor;
    qint64 m_lastWaveTime = 0;
    int m_lastWaveLevel = 0;
    bool m_rowShown = false;
    bool m_cameraShown = false;
    bool m_micShown = false;
    bool m_moreShown = true;
    QFrame* m_statView = nullptr;
    QLabel* m_statLabel = nullptr;
    KivoToolButton* m_statClose = nullptr;
    QWidget* m_networkTip = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_roleLabel = nullptr;
    KivoToolButton* m_waveButton = nullptr;
    QFrame* m_nameFrame = nullptr;
    QWidget* m_userInfoView = nullptr;
    QWidget* m_subInfoView = nullptr;
    QLabel* m_subInfoLabel = nullptr;
    QPointer<KivoMenu> m_moreMenu;
    bool m_sourceError = false;
    bool m_bottomRight = false;
    int m_pressCount = 0;
    qint64 m_lastPressTime = 0;
    SurfaceMode m_surfaceMode = kSeatStyle;
    QMetaObject::Connection m_cameraDestroyed;
    QMetaObject::Connection m_cameraChanged;
    QMetaObject::Connection m_micChanged;
    std::shared_ptr<KivoDrawMicWaveHelper> m_waveDrawer;
};
