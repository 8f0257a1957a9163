// Private state of a browser view; subclasses derive their own from it.
// A QObject child of its view. Main thread.
#pragma once

#include <QObject>
#include <QUrl>

#include "kivo_qcef_export.h"
#include "kivo_qcef_ref.h"
#include "modules/handler/kivo_qcef_handler.h"

class KivoQCefAbstractView;
class KivoMetaObjectPublisher;

class KIVO_QCEF_API KivoQCefAbstractViewPrivate : public QObject {
    Q_OBJECT
  public:
    KivoQCefAbstractViewPrivate();
    ~KivoQCefAbstractViewPrivate() override;

    static KivoQCefAbstractViewPrivate* get(KivoQCefAbstractView* view);

    bool hasBrower() const;
    // True from a successful createBrowser() until the browser arrives.
    bool creatingBrowser = false;

    QUrl url;
    QUrl trustedOrigin;
    KivoQCefAbstractView* q_ptr = nullptr;
    KivoQCefRefPtr<KivoQCefHandler> handler;
    KivoMetaObjectPublisher* publisher = nullptr;

  public slots:
    void setCefHandler(KivoQCefRefPtr<KivoQCefHandler> newHandler);
    void onHandlerCreated();
    void onCefRenderCrashed(int status);
};
