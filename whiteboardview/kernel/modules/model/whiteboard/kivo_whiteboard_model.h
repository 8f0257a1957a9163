// One whiteboard of the room as the rest of the system holds it: a plain
// whiteboard, a document whiteboard, or a spreadsheet with one synchronised
// whiteboard per sheet. The whiteboard manager builds and fills it; views
// and the in-room library read it. Its state lives in
// KivoWhiteboardModelPrivate (KivoWhiteboardModelPrivate::get), which the
// manager and the views use directly. Main thread.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "kivo_whiteboard_global.h"
#include "model/whiteboard/kivo_whiteboard_mode.h"

namespace KIVOWHITEBOARDVIEW {

class KivoFileModel;
class KivoWhiteboardModelPrivate;

class KIVOWHITEBOARDVIEW_EXPORT KivoWhiteboardModel : public QObject {
    Q_OBJECT
  public:
    explicit KivoWhiteboardModel(QObject* parent = nullptr);
    ~KivoWhiteboardModel() override;

    // Of the first whiteboard; 0 / empty without whiteboards.
    quint64 id() const;
    QString name() const;
    // 1 (document) when the first whiteboard was built as a document
    // whiteboard, otherwise 0.
    WhiteboardMode mode() const;
    quint64 createTime() const;
    // Null for a plain whiteboard.
    KivoFileModel* fileModel() const;
    // Sums over all whiteboards (a spreadsheet's sheets side by side).
    quint32 aspectWidth() const;
    quint32 aspectHeight() const;

  private:
    friend class KivoWhiteboardModelPrivate;
    KivoWhiteboardModelPrivate* d;
};

}  // namespace KIVOWHITEBOARDVIEW
