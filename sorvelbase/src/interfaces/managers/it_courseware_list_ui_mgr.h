// One file list per cloud-disk area for the in-room cloud-disk window, an
// in-meeting manager ("Sorvel.ITCoursewareListUIMgr"). Areas without a
// list are ignored by every operation. Main thread.
#pragma once

#include <QObject>

#include "interfaces/services/cloud_disk/cloud_disk_types.h"

class KivoWindow;
class QWidget;

class ITCoursewareListUIMgr {
  public:
    // A button of the list pages; only the upload button is acted on.
    enum BtnType : int {
        kUploadButton = 0,
    };

    virtual ~ITCoursewareListUIMgr() = default;
    // Made on first use; the same window until it is destroyed.
    virtual KivoWindow* createView(CloudDiskZoomType type) = 0;
    // Null without a list for the area.
    virtual KivoWindow* getView(CloudDiskZoomType type) = 0;
    virtual void openRootFolder(CloudDiskZoomType type) = 0;
    virtual void refreshCurrentFolder(CloudDiskZoomType type) = 0;
    // The mask shown behind the lists' dialogs and move-to pages.
    virtual void attachTopLevelWidget(QWidget* widget) = 0;
    virtual void setButtonVisible(BtnType type, bool visible) = 0;
    virtual bool buttonVisible(BtnType type) = 0;
};

Q_DECLARE_INTERFACE(ITCoursewareListUIMgr, "Sorvel.ITCoursewareListUIMgr")
