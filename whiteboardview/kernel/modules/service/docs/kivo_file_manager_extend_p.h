// The extension's own loads: the document library's number against the
// number the caller was given. Main thread.
#pragma once

#include <QHash>
#include <QObject>
#include <QSharedPointer>

#include "service/docs/kivo_docs_types.h"

namespace KIVOWHITEBOARDVIEW {

class KivoFileManagerExtend;

class KivoFileManagerExtendPrivate : public QObject {
    Q_OBJECT
  public:
    explicit KivoFileManagerExtendPrivate(KivoFileManagerExtend* extend);

    static KivoFileManagerExtend* m_singleton;

    KivoFileManagerExtend* q;
    QHash<KivoSeq, KivoSeq> loads;

  private slots:
    void onLoadNotify(KivoSeq seqSdk, KivoDocsErrorCode errorCode,
                      QSharedPointer<KivoDocumentFileDetailInfo> doc);
};

}  // namespace KIVOWHITEBOARDVIEW
