// A slim bar telling the sharing member how many members have opened the
// shared document: "<opened> / <expected>", with a close button. Its parts
// are found by object name. Closing only hides it. Main thread only.
#pragma once

#include "platform/widget_toolkit/kivo_widget.h"

class KivoCoursewareSyncTip : public KivoWidget {
    Q_OBJECT
  public:
    explicit KivoCoursewareSyncTip(QWidget* parent = nullptr);

  public slots:
    void onOpenSyncChanged(int step, int total);
    void closeTip();

  signals:
    // The user closed the tip: stop following the document.
    void stopSyncOpenStateRequest();
};
