// Answers the address of a converted document (its first sub-file's url)
// from the document library's load. One per process, made on first use,
// never destroyed. Main thread.
#pragma once

#include <QObject>
#include <QString>

#include "engine/kivo_whiteboard_error.h"
#include "kivo_whiteboard_global.h"
#include "service/docs/kivo_docs_types.h"

namespace KIVOWHITEBOARDVIEW {

class KivoFileManagerExtendPrivate;

class KIVOWHITEBOARDVIEW_EXPORT KivoFileManagerExtend : public QObject {
    Q_OBJECT
  public:
    static KivoFileManagerExtend* global();

    // A number of the library's own (getNextSeq); queryFileIdUrlFinished
    // answers with it, the url empty when the document has no sub-file.
    KivoSeq queryFileIdUrl(const QString& fileId);

  signals:
    void queryFileIdUrlFinished(KIVOWHITEBOARDVIEW::KivoSeq seq,
                                KIVOWHITEBOARDVIEW::KivoWhiteboardError error, QString url);

  private:
    KivoFileManagerExtend();
    friend class KivoFileManagerExtendPrivate;
    KivoFileManagerExtendPrivate* d;
};

}  // namespace KIVOWHITEBOARDVIEW
