// The browser widget the other deliverables embed. Its browser renders off
// screen: the render handler's frames are shown by the viewport (OpenGL or
// QPainter, by the flag; the QPainter one where no OpenGL context can be
// made), and the viewport's input events reach the browser through the event
// translator. The page is opaque unless the embedder sets
// Qt::WA_TranslucentBackground on viewport() before the first load. Closing
// the view or destroying it closes the browser. Main thread.
#pragma once

#include "view/kivo_qcef_abstract_view.h"

class KivoQCefOsrViewPrivate;

class KIVO_QCEF_API KivoQCefOsrView : public KivoQCefAbstractView {
    Q_OBJECT
  public:
    enum ViewRenderFlag { kOpenGLRender = 0, kSoftwareRender = 1 };
    Q_ENUM(ViewRenderFlag)

    explicit KivoQCefOsrView(QWidget* parent = nullptr);
    explicit KivoQCefOsrView(ViewRenderFlag flag, QWidget* parent = nullptr);
    ~KivoQCefOsrView() override;

    // The surface that shows the page and takes its input (a Qt child of the
    // view, for the view's life).
    QWidget* viewport() const;
    void enableFullUpdate(bool on);
    bool fullUpdate() const;
    // The languages the pages are told the user reads (Accept-Language and
    // navigator.languages), best first: "zh-CN" unless set. Taken when the
    // browser is made, at the first load.
    void setAcceptLanguageList(const QString& list);
    ViewRenderFlag renderFlag() const;

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;
    bool createBrowser() override;

  private:
    Q_DECLARE_PRIVATE(KivoQCefOsrView)
    friend class KivoQCefOsrViewPrivate;
};
