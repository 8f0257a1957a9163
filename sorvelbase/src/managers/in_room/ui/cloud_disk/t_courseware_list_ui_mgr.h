// TCoursewareListUIMgr: one file list per cloud-disk area. Each area's
// controller (TCoursewareListUIMgrPrivate) is made with its first view and
// goes with that view: the next createView of the area starts afresh. The
// facade owns no widget; controllers are its Qt children. Main thread.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include "interfaces/managers/it_courseware_list_ui_mgr.h"

namespace sorvel {
namespace inroom {
namespace mgr {

class TCoursewareListUIMgrPrivate;

class TCoursewareListUIMgr : public QObject, public ITCoursewareListUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITCoursewareListUIMgr)

  public:
    Q_INVOKABLE explicit TCoursewareListUIMgr(QObject* parent = nullptr);
    ~TCoursewareListUIMgr() override;

    KivoWindow* createView(CloudDiskZoomType type) override;
    KivoWindow* getView(CloudDiskZoomType type) override;
    void openRootFolder(CloudDiskZoomType type) override;
    void refreshCurrentFolder(CloudDiskZoomType type) override;
    void attachTopLevelWidget(QWidget* widget) override;
    void setButtonVisible(BtnType type, bool visible) override;
    bool buttonVisible(BtnType type) override;

    // The area's controller, null without one (for tests and diagnostics).
    TCoursewareListUIMgrPrivate* controller(CloudDiskZoomType type) const;

  private:
    QHash<CloudDiskZoomType, QPointer<TCoursewareListUIMgrPrivate>> m_controllers;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
