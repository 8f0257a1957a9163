// Doubles of the managers whose windows the desktop view manager opens from
// the floating tool bar: the two member lists, the invite window, the chat
// pop-up and the bottom tool bar's buttons. Calls go to a journal the test
// gives. Main thread.
#pragma once

#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include "interfaces/managers/it_bottom_toolbar_ui_mgr.h"
#include "interfaces/managers/it_chat_popup_ui_mgr.h"

#include "interfaces/managers/it_invite_ui_mgr.h"
#include "interfaces/managers/it_large_member_list_ui_mgr.h"
#include "interfaces/managers/it_meeting_member_list_ui_mgr.h"

namespace sorvel_test {

// "<tag>:show:<0|1>:<screen name or null>", "<tag>:show_at:<x>,<y>"
template <typename Interface>
class RecordingMemberListWindow : public QObject, public Interface {
  public:
    RecordingMemberListWindow(const QString& tag, QStringList& journal)
        : m_tag(tag), m_journal(journal) {}
    QWidget* window() const override { return list; }
    void showWindow(bool show, QScreen* screen) override {
        m_journal << QStringLiteral("%1:show:%2:%3")
                         .arg(m_tag)
                         .arg(show)
                         .arg(screen ? screen->name() : QStringLiteral("null"));
    }
    void showWindowAt(const QPoint& topLeft) override {
        m_journal << QStringLiteral("%1:show_at:%2,%3").arg(m_tag).arg(topLeft.x()).arg(topLeft.y());
    }
    void hideWindow() override { m_journal << m_tag + ":hide"; }
    void setWindowParent(QWidget*) override {}
    QSharedPointer<TMemberModel> getHoverMember() const override { return {}; }
    QWidget* hoverWindow() const override { return nullptr; }

    // The list's window the test gives; none by default.
    QWidget* list = nullptr;

  private:
    QString m_tag;
    QStringList& m_journal;
};

class MeetingMemberListWindowDouble : public RecordingMemberListWindow<ITMeetingMemberListUIMgr> {
    Q_OBJECT
    Q_INTERFACES(ITMeetingMemberListUIMgr)
  public:
    explicit MeetingMemberListWindowDouble(QStringList& journal)
        : RecordingMemberListWindow("meeting", journal) {}
};

class LargeMemberListWindowDouble : public RecordingMemberListWindow<ITLargeMemberListUIMgr> {
    Q_OBJECT
    Q_INTERFACES(ITLargeMemberListUIMgr)
  public:
    explicit LargeMemberListWindowDouble(QStringList& journal)
        : RecordingMemberListWindow("large", journal) {}
};

// A real (hidden) window made on the first createView.
class InviteWindowDouble : public QObject, public ITInviteUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITInviteUIMgr)
  public:
    ~InviteWindowDouble() override { delete m_window.data(); }
    QWidget* createView() override {
        if (!m_window) {
            m_window = new QWidget;
            m_window->resize(200, 120);
        }
        return m_window;
    }
    QWidget* getView() const override { return m_window; }
    void showView(QWidget*) override { createView()->show(); }

  private:
    QPointer<QWidget> m_window;
};

// "chat:show", "chat:hide"
class ChatPopupDouble : public QObject, public ITChatPopupUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITChatPopupUIMgr)
  public:
    explicit ChatPopupDouble(QStringList& journal) : m_journal(journal) {}
    QWidget* getView() override { return nullptr; }
    void showView() override {
        shown = true;
        m_journal << "chat:show";
    }
    void hideView() override {
        shown = false;
        m_journal << "chat:hide";
    }
    bool viewShown() const override { return shown; }

    bool shown = false;

  private:
    QStringList& m_journal;
};

// Real buttons of the sharing tool bar, by tool name; a click goes to the
// journal as "bottom:clicked:<tool>".
class BottomButtonsDouble : public QObject, public ITBottomToolbarUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITBottomToolbarUIMgr)
  public:
    explicit BottomButtonsDouble(QStringList& journal) : m_journal(journal) {}
    ~BottomButtonsDouble() override { qDeleteAll(m_buttons); }
    void addButton(const QString& tool) {
        auto* button = new QToolButton;
        connect(button, &QToolButton::clicked, this, [this, tool] { m_journal << "bottom:clicked:" + tool; });
        m_buttons.insert(tool, button);
    }
    QWidget* createToolbar(BottomToolbarType) override { return nullptr; }
    QWidget* getToolbar(BottomToolbarType type) const override {
        return type == kBottomToolbarSharing ? sharingToolbar : nullptr;
    }
    void setButtonChecked(BottomToolbarType, ButtonType, bool) override {}
    void setButtonVisible(BottomToolbarType, ButtonType, bool) override {}
    QToolButton* getBottomButton(BottomToolbarType type, const QString& tool) const override {
        return type == kBottomToolbarSharing ? m_buttons.value(tool) : nullptr;
    }
    void setChatViewInBottomType(BottomToolbarType) override {}
    bool triggerTool(BottomToolbarType type, const QString& tool) override {
        m_journal << QStringLiteral("bottom:picked:%1:%2").arg(type).arg(tool);
        return true;
    }

    // The share mode's toolbar, none unless set.
    QWidget* sharingToolbar = nullptr;

  private:
    QStringList& m_journal;
    QMap<QString, QToolButton*> m_buttons;
};

}  // namespace sorvel_test
