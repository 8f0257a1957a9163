// The viewport's event filter of an off-screen view: resize and show report
// the viewport's rectangle to the render handler (before a browser exists
// too); with a browser, mouse, wheel, key, focus, visibility and input-method
// events become the browser host's calls. Every event still reaches the
// viewport. A Qt child of the view's private object; main thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "kivo_qcef_export.h"

class KivoQCefBrowserHost;
class KivoQCefOsrViewPrivate;
class QEvent;
class QKeyEvent;

class KIVO_QCEF_API KivoQCefOsrEventTranslator : public QObject {
    Q_OBJECT
  public:
    KivoQCefOsrEventTranslator(KivoQCefOsrViewPrivate* d, QWidget* viewport);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The host calls one Qt event stands for.
    static void forward(QEvent* event, KivoQCefBrowserHost* host);
    // Control+A, C, V, X and Z as the main frame's editing commands. Not
    // called by the filter: the page handles Control itself on this platform.
    void keyPressProcess(QKeyEvent* event);

  private:
    QPointer<KivoQCefOsrViewPrivate> d_;
    QPointer<QWidget> viewport_;
};
