// The browser widget the other deliverables embed. Its page is composed into
// the Qt widget tree by the runtime (never a window of its own) and painted
// transparently where the page has no background; the runtime delivers
// input, cursors and the input method to it directly. Closing the view or
// destroying it closes the browser. Main thread.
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

    // The surface that holds the page (a Qt child of the view, for the view's life).
    QWidget* viewport() const;
    void enableFullUpdate(bool on);
    bool fullUpdate() const;
    ViewRenderFlag renderFlag() const;

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;
    bool createBrowser() override;

  private:
    Q_DECLARE_PRIVATE(KivoQCefOsrView)
};
