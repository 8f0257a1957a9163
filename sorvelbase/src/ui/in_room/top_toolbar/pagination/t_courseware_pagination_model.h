// The state behind the courseware tools of the top toolbar: which tools the
// current share offers (feature bits), its page and page count, its
// spreadsheet sheet and whether the canvas tool is open. It follows the share
// service and the courseware-share manager and turns page flips, typed page
// numbers, sheet choices and canvas-tool clicks into calls on that manager.
// It owns no widget: a view attaches its buttons to the private part's
// actions and re-reads the model on its signals. Main thread.
#pragma once

#include <QObject>
#include <QScopedPointer>
#include <QString>

class TCoursewarePaginationModelPrivate;

class TCoursewarePaginationModel : public QObject {
    Q_OBJECT

  public:
    enum PaginationFeature : int {
        kPaginationFeaturePageDisplay = 1,
        kPaginationFeaturePageOperate = 2,
        kPaginationFeatureZoom = 4,
        kPaginationFeatureCanvasTool = 8,
    };

    explicit TCoursewarePaginationModel(QObject* parent = nullptr);
    ~TCoursewarePaginationModel() override;

    // Binds the model to the room's share service, courseware-share manager
    // and local member (found through the contexts) and reads them once.
    void init();

    int features() const;
    // Equal bits do nothing; losing both canvas and operate bits closes an
    // open canvas tool (one canvasToolVisibleRequested(false)).
    void setFeatures(int features);

    // Text that is no positive number is ignored; the page data stays.
    void setCurrentPageText(const QString& text);
    // These do nothing without kPaginationFeaturePageOperate.
    void flipNext();
    void flipPrevious();
    void flipFirst();
    void flipLast();
    void skipPage(int page);
    void switchExcelSheet(const QString& sheet);

    // Without `notify` the action changes silently.
    void setCanvasToolVisible(bool visible, bool notify);
    bool isCanvasToolVisible() const;

    TCoursewarePaginationModelPrivate* d_func() { return d_ptr.data(); }
    const TCoursewarePaginationModelPrivate* d_func() const { return d_ptr.data(); }

  signals:
    void canvasToolVisibleRequested(bool visible);

  private:
    friend class TCoursewarePaginationModelPrivate;
    QScopedPointer<TCoursewarePaginationModelPrivate> d_ptr;
};
