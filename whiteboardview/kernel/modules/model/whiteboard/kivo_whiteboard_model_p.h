// The state of a KivoWhiteboardModel: per engine whiteboard a pair of its
// synchronised state and its canvas, in sheet order, and for documents the
// file model. Pairs and file model are shared: views may hold them past the
// model. Main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QSharedPointer>
#include <QVector>

#include "kivo_whiteboard_global.h"
#include "model/whiteboard/kivo_whiteboard_model.h"

namespace KIVOWHITEBOARDVIEW {

class KivoFileModel;
class KivoWhiteboard;
class KivoWhiteboardCanvas;

class KIVOWHITEBOARDVIEW_EXPORT KivoWhiteboardModelPrivate : public QObject {
    Q_OBJECT
  public:
    using Pair = QPair<QSharedPointer<KivoWhiteboard>, QSharedPointer<KivoWhiteboardCanvas>>;

    explicit KivoWhiteboardModelPrivate(KivoWhiteboardModel* owner);

    static KivoWhiteboardModelPrivate* get(const KivoWhiteboardModel* model) {
        return model ? model->d : nullptr;
    }

    quint64 logicId() const;
    QString name() const;
    WhiteboardMode mode() const;
    quint64 createTime() const;
    quint32 aspectWidth() const;
    quint32 aspectHeight() const;

    // Null without whiteboards; the first for an empty name; else the first
    // whose sheet name (fileName) matches, or null.
    KivoWhiteboard* getWhiteboard(const QString& sheetName) const;
    KivoWhiteboard* getWhiteboard(quint64 id) const;
    QVector<KivoWhiteboard*> getAllWhitebaord() const;
    // The canvas of the entry getWhiteboard(sheetName) picks.
    KivoWhiteboardCanvas* getWhiteboardCanvas(const QString& sheetName) const;
    KivoWhiteboardCanvas* getWhiteboardCanvasByWhiteboardId(quint64 id) const;
    QList<KivoWhiteboardCanvas*> getWhiteboardCanvasList() const;
    QVector<quint64> whiteboardIds() const;
    // Every whiteboard has its engine id and there are at least
    // expectedCount of them.
    bool whiteboardIsValid() const;

    QList<Pair> whiteboards;
    QSharedPointer<KivoFileModel> fileModel;
    KivoWhiteboardModel* q;
    qint32 expectedCount = 1;

  private:
    int indexOf(const QString& sheetName) const;
    int indexOf(quint64 id) const;
};

}  // namespace KIVOWHITEBOARDVIEW
