// A browser view whose page is shown by the runtime's own widget, taken into
// the view's layout once the browser exists. Closing the window alone keeps
// the browser; destroying the view closes it. Main thread.
#pragma once

#include "view/kivo_qcef_abstract_view.h"

class KivoQCefStdViewPrivate;

class KIVO_QCEF_API KivoQCefStdView : public KivoQCefAbstractView {
    Q_OBJECT
  public:
    explicit KivoQCefStdView(QWidget* parent = nullptr);
    ~KivoQCefStdView() override;

  protected:
    bool createBrowser() override;

  private:
    Q_DECLARE_PRIVATE(KivoQCefStdView)
};
