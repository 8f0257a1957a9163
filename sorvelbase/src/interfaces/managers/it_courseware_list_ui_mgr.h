// The cloud-disk window's file lists, an in-meeting manager
// ("Sorvel.ITCoursewareListUIMgr"): one list view per disk area, made on
// first use and gone with its window. Main thread.
#pragma once

#include <QObject>

#include "interfaces/services/cloud_disk/cloud_disk_types.h"

class KivoWindow;
class QWidget;

class ITCoursewareListUIMgr {
  public:
    enum BtnType : int {
        kBtnTypeUpload = 0,
    };

    virtual ~ITCoursewareListUIMgr() = default;
    virtual KivoWindow* createView(CloudDiskZoomType type) = 0;
    // Null when the area has no list or no view.
    virtual KivoWindow* getView(CloudDiskZoomType type) = 0;
    // The area's top level.
    virtual void openRootFolder(CloudDiskZoomType type) = 0;
    virtual void refreshCurrentFolder(CloudDiskZoomType type) = 0;
    // The mask shown behind the lists' dialogs and move-to page.
    virtual void attachTopLevelWidget(QWidget* widget) = 0;
    // Only the upload button (type 0) is acted on.
    virtual void setButtonVisible(ITCoursewareListUIMgr::BtnType type, bool visible) = 0;
    virtual bool buttonVisible(ITCoursewareListUIMgr::BtnType type) = 0;
};

Q_DECLARE_INTERFACE(ITCoursewareListUIMgr, "Sorvel.ITCoursewareListUIMgr")
