// TSharingVideoPage: the plain video page of the sharing area, a window whose
// central widget is one video player. The attached source's close action
// acts as a click on the page's close button. A double click stops at the
// page. The screen-share and auxiliary-camera pages use it as it is; the
// media page derives from it. Main thread only.
#pragma once

#include <QMetaObject>
#include <QSharedPointer>

#include "platform/widget_toolkit/kivo_window.h"

class KivoVideoSourceModel;
class KivoVideoSourcePlayer;

namespace sorvel {
namespace inroom {
namespace ui {

class TSharingVideoPage : public KivoWindow {
    Q_OBJECT
  public:
    // `surface` becomes the player's overlay; `fill` crops the frame to the
    // player (fit mode 2), else the whole frame is fitted in (fit mode 1).
    TSharingVideoPage(QSharedPointer<KivoVideoSourceModel> source,
                      QWidget* surface,
                      bool fill,
                      KivoWindow::Flags flags,
                      QObject* parent);
    ~TSharingVideoPage() override;

    // Null and the attached source change nothing.
    void attachSource(QSharedPointer<KivoVideoSourceModel> source);
    QSharedPointer<KivoVideoSourceModel> attachedSource() const;
    KivoVideoSourcePlayer* videoPlayer() const { return m_player; }

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void unlinkCloseAction();

    KivoVideoSourcePlayer* m_player = nullptr;
    QMetaObject::Connection m_closeLink;
};

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
