// Doubles of the managers whose windows the desktop view manager opens from
// the floating tool bar: the two member lists and the invite window. Calls
// go to a journal the test gives. Main thread.
#pragma once

#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include "interfaces/managers/it_invite_ui_mgr.h"
#include "interfaces/managers/it_large_member_list_ui_mgr.h"
#include "interfaces/managers/it_meeting_member_list_ui_mgr.h"

namespace sorvel_test {

// "<tag>:show:<0|1>:<screen name or null>"
template <typename Interface>
class RecordingMemberListWindow : public QObject, public Interface {
  public:
    RecordingMemberListWindow(const QString& tag, QStringList& journal)
        : m_tag(tag), m_journal(journal) {}
    QWidget* window() const override { return nullptr; }
    void showWindow(bool show, QScreen* screen) override {
        m_journal << QStringLiteral("%1:show:%2:%3")
                         .arg(m_tag)
                         .arg(show)
                         .arg(screen ? screen->name() : QStringLiteral("null"));
    }
    void hideWindow() override { m_journal << m_tag + ":hide"; }
    void setWindowParent(QWidget*) override {}
    QSharedPointer<TMemberModel> getHoverMember() const override { return {}; }
    QWidget* hoverWindow() const override { return nullptr; }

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

  private:
    QPointer<QWidget> m_window;
};

}  // namespace sorvel_test
