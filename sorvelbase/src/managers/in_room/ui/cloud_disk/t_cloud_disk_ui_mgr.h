// TCloudDiskUIMgr: builds and owns the in-room cloud-disk window, a toolkit
// window whose title bar carries one tab per disk area and a refresh
// button, whose page shows the list manager's view of the checked tab, and
// whose mask widget carries the cloud disk's dialogs (window name 5). The
// tab set is fixed when the window is built; the login state is asked
// again by every refresh. The window stays through a break of the room (its
// lists read again when the room is back) and hides when the room is lost;
// it is deleted with the manager. Main thread only.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include "interfaces/managers/it_cloud_disk_ui_mgr.h"
#include "interfaces/services/cloud_disk/cloud_disk_types.h"

class KivoToolButton;
class KivoWindow;
class TInRoomEvent;
class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace ui {
class TCoursewareDiskPage;
class TCoursewareDiskTabBar;
}  // namespace ui

namespace mgr {

class TCloudDiskUIMgr : public QObject, public ITCloudDiskUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITCloudDiskUIMgr)

  public:
    Q_INVOKABLE explicit TCloudDiskUIMgr(QObject* parent = nullptr);
    // The window, when there is one, is deleted later.
    ~TCloudDiskUIMgr() override;

    QWidget* createView() override;
    QWidget* getView() override;
    void resetToPersonalDisk() override;

  protected:
    // Lays the tab bar and the refresh button over the title bar.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private slots:
    void onTabChanged(int tabIndex);
    void refreshList();

  private:
    void onRoomDisconnect(TInRoomEvent* event);
    void onRoomReconnect();
    // The disk area whose list the tab shows; 1 for a tab of no known list.
    CloudDiskZoomType getTypeFromTabIndex(int tabIndex) const;
    void addTabs(QWidget* mask);
    // The window is named as the checked tab of its title bar reads.
    void nameAfterTab(int tabId);

    QPointer<KivoWindow> m_window;
    ui::TCoursewareDiskPage* m_page = nullptr;
    ui::TCoursewareDiskTabBar* m_tabBar = nullptr;
    KivoToolButton* m_refreshButton = nullptr;
    QHash<int, QString> m_tabTexts;
    TInRoomEventCapture* m_capture = nullptr;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
