// TScreenShareToolBarMgr: builds the floating tool bar of each local screen
// share from the tool list "conference_desktop_tool", decides which tools
// the user may use (rights, the room's record switch, large rooms), keeps
// the camera, microphone, speaker, record and member tools in step with the
// room, shows the bar on the sharing screen out of the capture, relays its
// tool uses as toolbarTriggered and drops it again. Visibility wishes for
// single tools outlive the bar: they hold for every bar of the room.
//
// An in-meeting manager made by class name on entering a room; it builds
// bars only between a successful enter-room and leave-room event. A bar
// that goes is deleted later, so a close asked for from one of the bar's
// own signals returns into a living bar. Main thread only.
#pragma once

#include <functional>

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include "common/models/member_types.h"
#include "interfaces/managers/it_record_mgr.h"
#include "interfaces/managers/it_screen_share_toolbar_mgr.h"

class KivoToolElementList;
class TInRoomEventCapture;
class TInRoomEvent;
class KivoToolButton;

namespace sorvel::inroom::ui {
class TScreenShareToolBar;
}

namespace sorvel {
namespace inroom {
namespace mgr {

class TScreenShareToolBarMgr : public QObject, public ITScreenShareToolbarMgr {
    Q_OBJECT
    Q_INTERFACES(ITScreenShareToolbarMgr)

  public:
    using EvalInterpreter = std::function<bool(const QString& name, const QString& condition)>;

    Q_INVOKABLE explicit TScreenShareToolBarMgr(QObject* parent = nullptr);
    ~TScreenShareToolBarMgr() override;

    // Replaces the evaluation function of the current bar's tool list.
    void registerElementEvalInterpreter(EvalInterpreter interpreter);

    void setToolVisible(const QString& tool, bool visible) override;
    void setToolChecked(const QString& tool, bool checked) override;
    QRect toolBarGeometry() const override;

    // The current bar, null without one (tests and the desktop view manager).
    ui::TScreenShareToolBar* toolBar() const { return m_bar; }

    // How long painting stays suspended for an on-stage member; tests shorten it.
    void setResumePaintDelay(int ms) { m_resumePaintMs = ms; }

  signals:
    void toolbarTriggered(const QString& toolName, bool checked);

  public slots:
    void onRecordStateChanged(ITRecordMgr::RecordState state);
    void onMemberCloseButtonClicked();
    void onCurrentMemberShareEnabledChanged(TMemberModelSharedPointer user, bool shareEnabled);
    void onCurrentMemberCameraEnableChanged(QSharedPointer<TMemberModel> user,
                                            bool enabled,
                                            QMap<QString, QVariant> extraParams);
    void onCurrentMemberMicrophoneEnableChanged(QSharedPointer<TMemberModel> user,
                                                bool enabled,
                                                QMap<QString, QVariant> extraParams);
    void onSpakerMuteChanged(bool muted);

    Q_INVOKABLE void setupToolBar(QAction* stopScreenShareAction) override;
    Q_INVOKABLE void showToolBar(QScreen* screen) override;
    Q_INVOKABLE void closeToolBar() override;
    Q_INVOKABLE void updateToolBar() override;
    Q_INVOKABLE void setNetworkDisconnect(bool disconnect) override;
    Q_INVOKABLE void showTip(const QString& tip) override;
    Q_INVOKABLE void updateTooBarElement() override;

  private:
    void onEnterRoomEvent(TInRoomEvent* event);
    void onLeaveRoomEvent(TInRoomEvent* event);
    void dropBar();
    void buildElementList();
    bool evaluate(const QString& name, const QString& condition) const;
    void lendBottomPainters();
    void wire();
    void showRoomId();
    void applyRights();
    void followCurrentMember();
    KivoToolButton* button(const QString& tool) const;
    // The tool's action takes `checked` silently when it differs.
    void syncCheck(const QString& tool, bool checked);

    TInRoomEventCapture* m_capture;
    bool m_inRoom = false;
    QPointer<ui::TScreenShareToolBar> m_bar;
    int m_toolBarType = 1;
    QMap<QString, bool> m_rememberedVisible;
    int m_resumePaintMs = 800;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
