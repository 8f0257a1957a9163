// One document shown on a whiteboard, as its users read it: its id, name,
// type, sheets and pages. The state and the operations are in
// KivoFileModelPrivate (kivo_file_model_p.h). Main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "kivo_whiteboard_global.h"

namespace KIVOWHITEBOARDVIEW {

class KivoFileModelPrivate;

class KIVOWHITEBOARDVIEW_EXPORT KivoFileModel : public QObject {
    Q_OBJECT
  public:
    explicit KivoFileModel(QObject* parent = nullptr);
    ~KivoFileModel() override;

    QString fileId() const;
    QString fileName() const;
    QString authKey() const;
    // One name per sub-file, in load order (a spreadsheet's sheets).
    QStringList sheetList() const;
    QStringList thumbnailUrls() const;
    QStringList pptNotes() const;
    // KivoDocsType: 1 presentation, 4 spreadsheet, 16 image, 512 dynamic
    // presentation, others paged; 0 before a load.
    int docsType() const;
    // Pages of every sub-file.
    int pageCount() const;

    KivoFileModelPrivate* d_func() const { return d; }

  private:
    friend class KivoFileModelPrivate;
    KivoFileModelPrivate* d;
};

}  // namespace KIVOWHITEBOARDVIEW
