// The state of a KivoWhiteboardView: the bound model (guarded, not owned),
// the courseware view made for it and the zoom settings handed to each new
// courseware view. Main thread.
#pragma once

#include <QObject>
#include <QPointer>

#include "view/kivo_whiteboard_view.h"

namespace KIVOWHITEBOARDVIEW {

class KivoCoursewareView;
class KivoWhiteboardModel;

class KivoWhiteboardViewPrivate : public QObject {
    Q_OBJECT
  public:
    KivoWhiteboardViewPrivate(KivoWhiteboardView::RenderFlag flag, KivoWhiteboardView* owner);

    void setModel(KivoWhiteboardModel* model);
    void initUi();
    void attachCourseView();
    // Offsets arrive clamped and are emitted as stored.
    void setScaleXOffset(double offset);
    void setScaleYOffset(double offset);

    QPointer<KivoWhiteboardModel> model;
    QPointer<KivoCoursewareView> courseView;
    KivoScaleViewAnchor scaleViewAnchor = kScaleViewAnchorCenter;
    double scaleFactor = 1.0;
    double scaleXOffset = 0.0;
    double scaleYOffset = 0.0;
    bool wheelScaleEnabled = false;
    KivoWhiteboardView::RenderFlag renderFlag;
    KivoWhiteboardView* q;
};

}  // namespace KIVOWHITEBOARDVIEW
