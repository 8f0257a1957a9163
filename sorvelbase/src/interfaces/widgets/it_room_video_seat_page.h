// The video seat page (the paged grid or strip of member tiles), as the seat
// manager uses it. Signals, reached by signature on asWidget():
//   visibleVideoSourcesChanged(QList<QSharedPointer<KivoVideoSourceModel> >),
//   selfNetworkQualityBad(), remoteNetworkQualityBad().
// Made by the entry's neighbours (createRoomVideoSeatPage); owned by
// whoever embeds it. Main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QSize>
#include <QString>

class KivoLayout;
class KivoVideoSourceModel;
class QWidget;

namespace sorvel {
namespace inroom {
namespace ui {

class ITRoomVideoSeatPage {
  public:
    // The seat cells' surface mode (0 speech strip, 1 gallery grid).
    using SurfaceMode = int;
    using SourceList = QList<QSharedPointer<KivoVideoSourceModel>>;

    virtual ~ITRoomVideoSeatPage() = default;

    virtual QWidget* asWidget() = 0;
    virtual void setGridLayoutMaxPageCount(const QSize& rowsColumns) = 0;
    // Takes ownership; null removes the layout.
    virtual void setSeatLayout(KivoLayout* layout) = 0;
    virtual void setOrientation(const Qt::Orientation& orientation) = 0;
    virtual void setSurfaceMode(const SurfaceMode& mode) = 0;
    virtual void relayoutSeats(const SourceList& all, const SourceList& visible, bool force) = 0;
    virtual void setCropMode(bool crop) = 0;
    virtual void setShareEnable(const QString& userId, bool enabled) = 0;
};

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel

Q_DECLARE_INTERFACE(sorvel::inroom::ui::ITRoomVideoSeatPage, "Sorvel.ITRoomVideoSeatPage")
