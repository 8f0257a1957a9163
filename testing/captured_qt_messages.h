// Collects Qt's own messages (qWarning and the like, from any thread) while
// alive, and passes each on to the handler that was installed before. One
// capture at a time; create and destroy it on the main thread.
#pragma once

#include <atomic>
#include <string>

#include <QString>
#include <QtGlobal>

#include "testing/captured_lines.h"

namespace kivo_testing {

class CapturedQtMessages {
  public:
    CapturedQtMessages() {
        lines().Clear();
        previous().store(qInstallMessageHandler(&CapturedQtMessages::handle));
    }
    ~CapturedQtMessages() { qInstallMessageHandler(previous().exchange(nullptr)); }
    CapturedQtMessages(const CapturedQtMessages&) = delete;
    CapturedQtMessages& operator=(const CapturedQtMessages&) = delete;

    int count(const QString& text) const { return lines().Count(text.toStdString()); }

  private:
    static kivo::testing::CapturedLines& lines() {
        static kivo::testing::CapturedLines captured;
        return captured;
    }
    static std::atomic<QtMessageHandler>& previous() {
        static std::atomic<QtMessageHandler> handler{nullptr};
        return handler;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        lines().Add(message.toStdString());
        if (QtMessageHandler next = previous().load())
            next(type, context, message);
    }
};

}  // namespace kivo_testing
