// KivoLargeMemberListWidget: the large class's member-list panel: a search
// bar, the member table (or the page saying a search found nobody), and a
// bottom bar with the room-wide chat switch for those with room control.
// A hover bar floats over the hovered row: a host gets it on every other
// member's row (the tip row included, without buttons), anyone else only on
// the own row while on stage. The panel repaints every 60 ms so that the
// rows' sound waves follow the live levels. Main thread.
#pragma once

#include <QMetaObject>
#include <QModelIndex>
#include <QSharedPointer>
#include <QString>

#include "common/models/member_model.h"
#include "platform/widget_toolkit/kivo_widget.h"

class KivoFloatScrollBar;
class KivoHoverTableView;
class KivoLargeMemberListHoverView;
class KivoSearchWidget;
class KivoToolButton;
class QAbstractTableModel;

class KivoLargeMemberListWidget : public KivoWidget {
    Q_OBJECT

  public:
    enum CentralWidgetIndex : int { MemberListIndex = 0, SearchEmptyIndex = 1 };
    static constexpr int kRepaintMs = 60;

    explicit KivoLargeMemberListWidget(QWidget* parent = nullptr);
    ~KivoLargeMemberListWidget() override;

    void attachListModel(QAbstractTableModel* model);
    void attachCurrentMember(QSharedPointer<TMemberModel> member);
    void setTipMemberID(const QString& id);
    // Row icons and waves (the delegate's user information) on or off.
    void enableDisplayUserInfo(bool enabled);
    void enableMemberSearch(bool enabled);
    void switchCentralIndex(CentralWidgetIndex index);
    int centralIndex() const;

    KivoToolButton* chatControlButton() const { return m_chatControlBtn; }
    KivoLargeMemberListHoverView* hoverView() const { return m_hoverView; }
    KivoHoverTableView* tableView() const { return m_tableView; }
    KivoFloatScrollBar* scrollBar() const { return m_scrollBar; }
    KivoSearchWidget* searchBar() const { return m_searchWidget; }
    QWidget* bottomContainer() const { return m_bottomContainer; }

    // Refills the hover bar from the row's member.
    void updateHoverView(QModelIndex index);
    // Shows the chat switch's bar exactly to those with room control; the
    // role itself is not read.
    void onCurrentUserRoleChanged(int role);

  public slots:
    void onHoverItemChanged(int row, int col);
    // A wheel turn over the bar: one row up for a positive direction (away
    // from the user), down for a negative one.
    void onWheelRequest(int direction);
    void onHoverMemberMicChanged(QSharedPointer<TMemberModel> member, bool value);
    void onHoverMemberPermissionChanged(QSharedPointer<TMemberModel> member, bool value);

  signals:
    void visibleStateChanged(bool visible);
    void menuRequest();
    void hoverViewMouseLeave();
    void searchRequest(const QString& keyword);
    void searchClear();
    void tableClicked(QModelIndex index);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    void createSearchBar();
    void createCentralContainer();
    QWidget* createSearchEmptyPage();
    void createBottomContainer();
    void createHoverView();
    void refreshHoverView();
    bool showsHoverBar(const TMemberModelSharedPointer& member) const;
    bool showsMoreButton(const TMemberModelSharedPointer& member) const;

    KivoSearchWidget* m_searchWidget = nullptr;
    KivoHoverTableView* m_tableView = nullptr;
    KivoFloatScrollBar* m_scrollBar = nullptr;
    KivoLargeMemberListHoverView* m_hoverView = nullptr;
    QMetaObject::Connection m_micConnection;
    QMetaObject::Connection m_permissionConnection;
    KivoToolButton* m_chatControlBtn = nullptr;
    QWidget* m_bottomContainer = nullptr;
    int m_repaintTimerId = 0;
    QSharedPointer<TMemberModel> m_currentMember;
    QString m_tipMemberID;
};
