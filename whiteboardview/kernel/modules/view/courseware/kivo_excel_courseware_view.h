// The courseware view of a spreadsheet: the standard view with sheets. Each
// sheet has its own whiteboard and canvas in the one model; the view shows
// one sheet at a time (the first until a switch), answers whiteboard() and
// canvas() with that sheet's, follows only that sheet's scroll notices and
// gives every sheet's whiteboard the viewport size. Main thread.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>

#include "view/courseware/standard/kivo_standard_course_view.h"

namespace KIVOWHITEBOARDVIEW {

class KIVOWHITEBOARDVIEW_EXPORT KivoExcelCoursewareView : public KivoStandardCourseView {
    Q_OBJECT
  public:
    explicit KivoExcelCoursewareView(QWidget* parent = nullptr);
    ~KivoExcelCoursewareView() override;

    // A name the document does not list, the empty name and the sheet shown
    // do nothing.
    void switchExcelSheet(const QString& sheetName) override;
    QString currentExcelSheet() override;
    KivoWhiteboardCanvas* canvas() override;
    KivoWhiteboard* whiteboard() override;
    void onCanvasViewSizeChanged(const QSize& size) override;
    void initFromModel(KivoWhiteboardModel* model) override;
    void resetCanvasDirection() override;

  protected slots:
    void onStatusChanged_doc(int status);

  private:
    void dropScrollForwarders();

    QString m_currentSheet;
    // One per sheet, replaced whenever the document reports Ready again.
    QList<QMetaObject::Connection> m_scrollForwarders;
};

}  // namespace KIVOWHITEBOARDVIEW
