// TChatBottomUIMgr: the chat send box of the bottom toolbar, a 240 x 34
// page. It sends the user's texts, folds the docked message list away and
// back with the page's arrow (marking lines that arrive while it is folded,
// not the earlier ones of the history), keeps the input box in step with
// the chat rights, opens the chat options menu, and hands over to the
// pop-up chat window and back. Until its page has
// loaded, a native face of the same look stands in for it (see
// ChatSendBoxFace). Main thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include "interfaces/managers/chat_message_model.h"
#include "interfaces/managers/it_chat_bottom_ui_mgr.h"
#include "managers/in_room/ui/chat_frame/sent_line_watch.h"

class TInRoomEvent;
class TInRoomEventCapture;
class ChatSendBoxFace;
class TeachingToolView;

namespace sorvel {
namespace inroom {
namespace mgr {

class TPluginPageHost;

class TChatBottomUIMgr : public QObject, public ITChatBottomUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITChatBottomUIMgr)

  public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 34;
    // The pop-up's place: this far right of the main window's left edge and
    // above its bottom edge (beside the pop-up's own height).
    static constexpr int kPopupLeft = 16;
    static constexpr int kPopupBottom = 80;

    Q_INVOKABLE explicit TChatBottomUIMgr(QObject* parent = nullptr);
    ~TChatBottomUIMgr() override;

    // Made on the first call with the face over it; its page loads when the
    // user first points at, presses or focuses the face.
    QWidget* getView() override;
    bool isArrowUp() const { return m_arrowUp; }

    void setArrowIsUp(bool up);
    void setShowNewFlag(bool show);
    // The chat options menu over the send box.
    void popupChat();
    void updateChatSendBoxStatus(bool noRight, bool banned);

  public slots:
    void onWebViewCallback(const QString& webJson);
    void onInsertMessageNotify(const QVector<TChatMessageModel>& models);
    // A line this box sent and the chat refused goes back to its input.
    void onSendTextRefused(const QString& text);
    void onChatControl();
    void onPopupChat();
    void onChatEnabledChanged(const QString& userId, bool enable, bool isSelf);
    void onUpdateAllowControlChat();
    void onPopupChatClosed();
    void onMemberServiceInitFinished(bool successd, bool isFromReconnect);

  private:
    void onEnterRoomEvent(TInRoomEvent* event);
    TeachingToolView* createView();
    void createFace(TeachingToolView* view);
    // The page shows in the face's place once nothing typed would be lost.
    void handOverToPage();
    void replaceFace();
    // The rights on the face or the page, once the member list is read.
    void refreshStatusOnceMembersAreRead();
    void showStatusOnFace(bool noRight, bool banned);
    // The arrow pressed, on the page or the face: folds the list away or back.
    void onArrowRequested(bool isUp);
    void onLoadEnd();
    void followExportVisibility();
    // Runs a script, logged, when the page is loaded.
    void runLogged(const QString& script);

    TInRoomEventCapture* m_capture;
    TPluginPageHost* m_host;
    QPointer<ChatSendBoxFace> m_face;
    SentLineWatch m_sent;
    bool m_arrowUp = false;
    bool m_newFlag = false;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
