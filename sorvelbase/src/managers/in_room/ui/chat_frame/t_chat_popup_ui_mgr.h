// TChatPopupUIMgr: the chat in a window of its own, a frameless, always on
// top 340 x 418 page with the lines and the input box. While it is open the
// docked send box and message list are hidden; closing it (the page's close
// button, the menu's restore item, hideView) emits popupChatClosed and the
// send box brings them back. Lines, status and menu work as in the docked
// panels, except that a failed translation shows no tooltip here. Main
// thread.
#pragma once

#include <QObject>
#include <QString>
#include <QVector>

#include "interfaces/managers/chat_message_model.h"
#include "interfaces/managers/it_chat_popup_ui_mgr.h"
#include "managers/in_room/ui/chat_frame/chat_message_feed.h"
#include "managers/in_room/ui/chat_frame/sent_line_watch.h"

class TInRoomEvent;
class TInRoomEventCapture;
class TeachingToolView;

namespace sorvel {
namespace inroom {
namespace mgr {

class TPluginPageHost;

class TChatPopupUIMgr : public QObject, public ITChatPopupUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITChatPopupUIMgr)

  public:
    static constexpr int kWidth = 340;
    static constexpr int kHeight = 418;
    // The menu's anchor: this far above the window's bottom edge.
    static constexpr int kMenuAnchorFromBottom = 38;

    Q_INVOKABLE explicit TChatPopupUIMgr(QObject* parent = nullptr);
    ~TChatPopupUIMgr() override;

    QWidget* getView() override;
    void showView() override;
    void hideView() override;
    bool viewShown() const override;

    void popupChat();
    void updateChatSendBoxStatus(bool noRight, bool banned);

  signals:
    void popupChatClosed();

  public slots:
    void onWebViewCallback(const QString& webJson);
    void onInsertMessageNotify(const QVector<TChatMessageModel>& models);
    // A line this window sent and the chat refused goes back to its input.
    void onSendTextRefused(const QString& text);
    void onUpdateMessageNotify(const QVector<TChatMessageModel>& models);
    void onDeleteMessageNotify(const QVector<QString>& ids);
    void onDeleteMessageIds(QVector<quint64> ids);
    void onChatEnabledChanged(const QString& userId, bool enable, bool isSelf);
    void onChatControl();
    void onHidePopupChat();
    void onUpdateAllowControlChat();
    void onTranslateFailed(const TChatMessageModel& model, int error);
    void onMemberServiceInitFinished(bool successd, bool isFromReconnect);

  private:
    void onEnterRoomEvent(TInRoomEvent* event);
    TeachingToolView* createView();
    void onLoadEnd();

    TInRoomEventCapture* m_capture;
    TPluginPageHost* m_host;
    TChatMessageFeed m_feed;
    SentLineWatch m_sent;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
