// Private state of the off-screen view: the render handler, the viewport and
// the event translator, tied together. A QObject child of its view; it clears
// the functions it registered on the handler when it goes, so a handler that
// outlives the view never calls back into it. Main thread.
#pragma once

#include <QPointer>
#include <QWidget>

#include "modules/handler/kivo_qcef_osr_handler.h"
#include "view/kivo_qcef_abstract_view_p.h"
#include "view/kivo_qcef_osr_view.h"

class KivoQCefOsrEventTranslator;
class KivoQCefBrowserHost;

class KIVO_QCEF_API KivoQCefOsrViewPrivate : public KivoQCefAbstractViewPrivate {
    Q_OBJECT
  public:
    explicit KivoQCefOsrViewPrivate(KivoQCefOsrView::ViewRenderFlag flag);
    ~KivoQCefOsrViewPrivate() override;

    static KivoQCefOsrViewPrivate* get(KivoQCefOsrView* view);

    KivoQCefRefPtr<KivoQCefOsrHandler> osrCefHandler() const;
    // The host of the browser, when one exists and is not closing.
    KivoQCefBrowserHost* host() const;
    void setUp(KivoQCefOsrView* view);
    void closeBrowser();

    // The runtime's cursor type as the viewport's cursor.
    static Qt::CursorShape cursorShapeFor(KivoQCefCursorType type);
    // Frames a second for the primary screen: its refresh rate within 30 to 60.
    static int windowlessFrameRate();

    QPointer<QWidget> viewport;
    bool fullUpdate = false;
    QString acceptLanguageList = QStringLiteral("zh-CN");
    KivoQCefOsrEventTranslator* translator = nullptr;
    KivoQCefOsrView::ViewRenderFlag renderFlag;

  public slots:
    void onCefCursorChanged(KivoQCefCursorHandle cursor, KivoQCefCursorType type);
    void onForceUpdate();

  private:
    QWidget* createViewport(KivoQCefOsrView* view);
    void registerScreenFunctions();
    // The screens' layout changed: the browser asks for its screen again.
    void watchScreens();
    void onImeBounds(const KivoQCefRectList& bounds);
};
