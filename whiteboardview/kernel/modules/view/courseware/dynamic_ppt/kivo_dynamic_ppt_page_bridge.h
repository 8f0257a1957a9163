// What a dynamic slide page may call in the host: the object published to
// it as "QWhiteboardView", holding only the three onJSCallback overloads.
// Every call goes to the view's report handler; the page reaches no other
// method of the view (the browser bridge itself refuses deleteLater).
// Main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

#include "kivo_whiteboard_global.h"

namespace KIVOWHITEBOARDVIEW {

class KIVOWHITEBOARDVIEW_EXPORT KivoDynamicPPTPageBridge : public QObject {
    Q_OBJECT
  public:
    using Handler = std::function<void(const QString& functionName, const QVariantList& values)>;

    KivoDynamicPPTPageBridge(Handler handler, QObject* parent);

    Q_INVOKABLE void onJSCallback(const QString& functionName, QVariant value);
    Q_INVOKABLE void onJSCallback(const QString& functionName, QVariant first, QVariant second);
    Q_INVOKABLE void onJSCallback(const QString& functionName,
                                  QVariant first,
                                  QVariant second,
                                  QVariant third);

  private:
    Handler m_handler;
};

}  // namespace KIVOWHITEBOARDVIEW
