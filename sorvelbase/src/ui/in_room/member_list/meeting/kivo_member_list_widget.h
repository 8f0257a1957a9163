// KivoMemberListWidget: the meeting room's member list panel. A top bar
// with the member count, the lock hint and the lock button; the member
// table with its hover bar (never over the local user's own row); a bottom
// bar with mute-all, unmute-all and a more button that opens the control
// pop-up. The privileged controls follow the local user's rights and the
// room's switch for room-wide microphone control. The UI manager attaches the
// model and connects to the controls. Main thread.
#pragma once

#include <functional>

#include <QModelIndex>
#include <QPointer>
#include <QString>

#include "platform/widget_toolkit/kivo_widget.h"

class KivoFloatScrollBar;
class KivoHoverTableView;
class KivoMemberListHoverView;
class KivoMemberListPopupWidget;
class KivoTipIcon;
class KivoToolButton;
class QAbstractTableModel;
class QCheckBox;
class QLabel;
class QPushButton;

class KivoMemberListWidget : public KivoWidget {
    Q_OBJECT

  public:
    explicit KivoMemberListWidget(QWidget* parent = nullptr);
    ~KivoMemberListWidget() override;

    void setMemberCountText(const QString& text);
    void attachListModel(QAbstractTableModel* model);
    // Kept for the caller; the panel never calls it.
    void registerMenuItemVisible(std::function<bool(QString, QModelIndex)> fn) {
        m_menuItemVisible = std::move(fn);
    }

    KivoToolButton* closeAllMicrphoneBtn() const { return m_closeAllMicrophoneBtn; }
    KivoToolButton* openAllMicrphoneBtn() const { return m_openAllMicrophoneBtn; }
    KivoToolButton* lockBtn() const { return m_lockBtn; }
    KivoToolButton* moreBtn() const { return m_moreBtn; }
    KivoMemberListHoverView* hoverView() const;
    KivoHoverTableView* tableView() const { return m_tableView; }
    KivoMemberListPopupWidget* popupWidget() const { return m_popup; }
    QWidget* bottomContainer() const { return m_bottomContainer; }
    KivoTipIcon* lockTipIcon() const { return m_lockTip; }

    KivoToolButton* closeAllCameraBtn() const;
    QCheckBox* allowMicrphoneCheckBox() const;
    QCheckBox* allowCameraCheckBox() const;
    QCheckBox* allowChatCheckBox() const;

    // Refills the hover bar from the row's member map.
    void updateHoverView(QModelIndex index);
    // The lock shows by the local user's right to lock the room, the bottom
    // bar by the right of room control and the room's microphone-control
    // switch: at construction and again on each change of the local role.
    void currentUserRoleChanged(int role);

  public slots:
    void onHoverItemChanged(int row, int col);
    // `delta`: the wheel's angle; its sign chooses the direction.
    void onWheelRequest(int delta);

  signals:
    void visibleStateChanged(bool visible);
    void menuRequest();
    void hoverViewMouseLeave();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    void buildTopBar();
    void buildTable();
    void buildBottomBar();
    void togglePopup();
    void resetMoreButton();
    void applyBottomBarSwitch();
    void followRights();

    QWidget* m_topContainer = nullptr;
    QLabel* m_countLabel = nullptr;
    KivoTipIcon* m_lockTip = nullptr;
    KivoToolButton* m_lockBtn = nullptr;
    KivoHoverTableView* m_tableView = nullptr;
    KivoFloatScrollBar* m_scrollBar = nullptr;
    QWidget* m_bottomContainer = nullptr;
    KivoToolButton* m_openAllMicrophoneBtn = nullptr;
    KivoToolButton* m_closeAllMicrophoneBtn = nullptr;
    KivoToolButton* m_moreBtn = nullptr;
    std::function<bool(QString, QModelIndex)> m_menuItemVisible;
    KivoMemberListPopupWidget* m_popup = nullptr;
    QPointer<KivoMemberListHoverView> m_hoverView;
    int m_repaintTimer = 0;
};
