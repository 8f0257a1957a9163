// TChatFrameUIMgr: the docked chat message list, a 350 x 230 page that the
// main window places over its content and the send box folds in and out.
// It feeds the page from the chat logic (new, changed and withdrawn lines),
// keeps its lines off the tiles' badges and buttons and a shared page,
// and passes the page's translation requests back; a failed translation
// shows one tooltip in every main window. Main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QVector>

#include "interfaces/managers/chat_message_model.h"
#include "interfaces/managers/it_chat_frame_ui_mgr.h"
#include "managers/in_room/ui/chat_frame/chat_line_clearance.h"
#include "managers/in_room/ui/chat_frame/chat_message_feed.h"

class TInRoomEvent;
class TInRoomEventCapture;
class TeachingToolView;

namespace sorvel {
namespace inroom {
namespace mgr {

class TPluginPageHost;

class TChatFrameUIMgr : public QObject, public ITChatFrameUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITChatFrameUIMgr)

  public:
    static constexpr int kWidth = 350;
    static constexpr int kHeight = 230;

    Q_INVOKABLE explicit TChatFrameUIMgr(QObject* parent = nullptr);
    ~TChatFrameUIMgr() override;

    // Made on the first call, hidden until the send box shows it; its page
    // loads when it shows with a line to show (an empty list shows nothing).
    QWidget* getView() override;

  public slots:
    void onWebViewCallback(const QString& webJson);
    void onInsertMessageNotify(const QVector<TChatMessageModel>& models);
    void onUpdateMessageNotify(const QVector<TChatMessageModel>& models);
    void onDeleteMessageNotify(const QVector<QString>& ids);
    // The chat logic's form of a withdrawal.
    void onDeleteMessageIds(QVector<quint64> ids);
    void onTranslateFailed(const TChatMessageModel& model, int error);

  private:
    void onEnterRoomEvent(TInRoomEvent* event);
    TeachingToolView* createView();
    void onLoadEnd();
    void followExportVisibility();
    // Once: the page loads when the view shows.
    void loadForLines();
    void loadIfTheLogicHasLines();

    TInRoomEventCapture* m_capture;
    TPluginPageHost* m_host;
    TChatMessageFeed m_feed;
    ChatLineClearance m_clearance;
    bool m_pageWanted = false;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
