// The synchronised state of one engine whiteboard: id, name, aspect ratio,
// scroll position, animation step and h5 extra. Local scrolls and steps are
// announced at once and sent to the engine at most once per burst of the
// scroll timer; other members' changes are applied and announced; a refused
// last request is rolled back to the engine's values. Created without
// parent, owned by its model's pair. Main thread; the bridge's signals
// arrive through automatic (queued across threads) connections.
#pragma once

#include <QObject>
#include <QString>

#include "kivo_whiteboard_global.h"
#include "service/whiteboard/kivo_whiteboard_service.h"

class QTimer;

namespace KIVOWHITEBOARDVIEW {

class KIVOWHITEBOARDVIEW_EXPORT KivoWhiteboard : public QObject {
    Q_OBJECT
  public:
    static constexpr int kScrollIntervalMs = 50;

    explicit KivoWhiteboard(QObject* parent = nullptr);
    ~KivoWhiteboard() override;

    void scroll(float horizontal, float vertical);
    void setStep(uint step);
    // Announces the stored position and step again, as remote changes.
    void updateDataToView();
    // What the engine holds now; the text read with the whiteboard is not
    // kept (setInitH5Extra ignores it).
    QString initH5Extra() const;
    void setInitH5Extra(const QString&) {}
    // Appends to the engine's h5 extra; the bridge's request number.
    KivoSeq onWebSyncCurrentElement(const QString& text);

    KivoWhiteboardId id = 0;
    int mode = 0;  // 0 plain, 2 document
    QString name;
    quint32 aspectWidth = 0;
    quint32 aspectHeight = 0;
    float horizontal = 0;
    float vertical = 0;
    uint step = 1;
    qint32 pageCount = 0;
    quint64 createTime = 0;
    // Single-shot; its interval is the burst length.
    QTimer* scrollTimer;
    QString fileName;  // sheet name of a spreadsheet whiteboard
    KivoSeq lastScrollSeq = 0;

  signals:
    void scrolledNotify(float horizontal, float vertical, bool bChangedByRemote);
    void stepChanged(uint step, bool bChangedByRemote);
    void h5ExtraChanged(QString info);

  public slots:
    void onScrolledNotify(KivoWhiteboardId whiteboardId,
                          float horizontal,
                          float vertical,
                          uint step,
                          bool bChangedByRemote);
    void onScrolledError(KivoWhiteboardId whiteboardId,
                         int errorCode,
                         uint seq,
                         float horizontal,
                         float vertical,
                         uint step);
    void onTimeout();

  private:
    void startTimerUnlessRunning();
};

}  // namespace KIVOWHITEBOARDVIEW
