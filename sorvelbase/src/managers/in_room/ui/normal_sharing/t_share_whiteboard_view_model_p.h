// The view side of TShareWhiteboardViewModel: holds the whiteboard view by a
// guarded pointer and turns its signals into the model's. Main thread only.
#pragma once

#include <QObject>
#include <QPointer>

#include "engine/kivo_whiteboard_error.h"
#include "view/kivo_whiteboard_view.h"

namespace sorvel {
namespace inroom {
namespace mgr {

class TShareWhiteboardViewModel;

class TWhiteboardViewModelPrivate : public QObject {
    Q_OBJECT

  public:
    explicit TWhiteboardViewModelPrivate(TShareWhiteboardViewModel* model);
    ~TWhiteboardViewModelPrivate() override;

    static TWhiteboardViewModelPrivate* get(TShareWhiteboardViewModel* model);

    // Drops every connection from the view held before; the same view again
    // keeps one connection per signal.
    void attachWhiteboardView(KIVOWHITEBOARDVIEW::KivoWhiteboardView* view);
    KIVOWHITEBOARDVIEW::KivoWhiteboardView* view() const { return m_view; }
    TShareWhiteboardViewModel* q_func() const { return m_model; }

    // Set while the model itself switches the sheet.
    bool switchingSheet = false;
    // The room's whiteboard, kept for a view attached after the room bound
    // it (the sharing page is made later than the share arrives).
    quint64 whiteboardId = 0;

  public slots:
    // Each acts only when a signal invoked it.
    void onCurrentPageChanged(int page);
    void onCurrentSheetChanged(const QString& sheet);
    void onScaleChanged(double factor);
    void onScaleXOffsetChanged(double offset);
    void onScaleYOffsetChanged(double offset);
    void onLoadFileFinished(KIVOWHITEBOARDVIEW::KivoWhiteboardError error);

  private:
    // The whiteboard ID of the sending view; 0 without a sender.
    quint64 senderId() const;

    TShareWhiteboardViewModel* m_model;
    QPointer<KIVOWHITEBOARDVIEW::KivoWhiteboardView> m_view;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
