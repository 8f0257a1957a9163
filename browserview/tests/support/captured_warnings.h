// Collects Qt warning and debug lines while alive (main thread tests).
#pragma once

#include <QStringList>
#include <QtGlobal>

namespace browserview_testing {

// Use one at a time: the captured lines are shared by all instances, and creating one empties
// them.
class CapturedMessages {
  public:
    CapturedMessages() {
        lines().clear();
        previous_ = qInstallMessageHandler(&CapturedMessages::handle);
    }
    ~CapturedMessages() { qInstallMessageHandler(previous_); }

    bool contains(const QString& text) const {
        for (const QString& line : lines()) {
            if (line.contains(text))
                return true;
        }
        return false;
    }
    QStringList all() const { return lines(); }

  private:
    // Static because a Qt message handler is a plain function with no instance to store into.
    static QStringList& lines() {
        static QStringList captured;
        return captured;
    }
    // Lines are only stored, not passed on to the previous handler.
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) {
        lines().append(message);
    }
    QtMessageHandler previous_;
};

}  // namespace browserview_testing
