// TRoomVideoSeatPage: the room's video sources as seats, cut into pages of
// the seat layout's page grid, one TRoomVideoSeatCell per shown seat. The
// layout's item order is the seat order; the page keeps no other list of
// cells. It reports the sources of its shown cells so that only visible
// streams are played. One per room, made for the video seat manager.
// Main thread only.
#pragma once

#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QSize>

#include "interfaces/widgets/it_room_video_seat_page.h"
#include "platform/widget_toolkit/kivo_widget.h"
#include "ui/in_room/video_seats/t_room_video_seat_cell.h"
#include "ui/in_room/video_seats/t_room_video_seat_page_scroll_bar.h"

class KivoLayout;
class KivoVideoSourceModel;
class QStackedLayout;

namespace sorvel {
namespace inroom {
namespace ui {

class TRoomVideoSeatPage : public KivoWidget, public ITRoomVideoSeatPage {
    Q_OBJECT
    Q_INTERFACES(sorvel::inroom::ui::ITRoomVideoSeatPage)

  public:
    using SourceList = QList<QSharedPointer<KivoVideoSourceModel>>;

    TRoomVideoSeatPage(TRoomVideoSeatCell::SurfaceMode mode,
                       Qt::Orientation orientation,
                       QWidget* parent);
    ~TRoomVideoSeatPage() override;

    QWidget* asWidget() override { return this; }
    // Owned from here on; null removes the layout and every cell.
    void setSeatLayout(KivoLayout* layout) override;
    void setGridLayoutMaxPageCount(const QSize& rowsColumns) override {
        m_gridMaximum = rowsColumns;
    }
    void setOrientation(const Qt::Orientation& orientation) override;
    void setSurfaceMode(const SurfaceMode& mode) override;
    void setCropMode(bool crop) override { m_cropMode = crop; }
    // The second list is accepted and not used.
    void relayoutSeats(const SourceList& sources, const SourceList& second, bool force) override;
    void setShareEnable(const QString& userId, bool enabled) override;
    SourceList videoSources() const { return m_sources; }

    int currentPage() const { return m_currentPage; }
    int lastPage() const { return m_lastPage; }
    KivoLayout* seatLayout() const;
    TRoomVideoSeatPageScrollBar* scrollBar() const { return m_scrollBar.data(); }
    // The cells of the layout in seat order, hidden ones included.
    QList<TRoomVideoSeatCell*> cells() const;

  public slots:
    void onVideoSourcesChanged();
    void onPageChanged(int page);

  signals:
    void videoSourcesChanged(const QList<QSharedPointer<KivoVideoSourceModel>>& sources);
    void visibleVideoSourcesChanged(const QList<QSharedPointer<KivoVideoSourceModel>>& sources);
    void selfNetworkQualityBad();
    void remoteNetworkQualityBad();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    int perPage() const;
    // The seat layout, or null (logged) without sources or layout.
    KivoLayout* layoutForUpdate() const;
    void updateSeatCells();
    void updateCellsSource();
    void showSource(TRoomVideoSeatCell* cell, const QSharedPointer<KivoVideoSourceModel>& source);
    void updateLayoutVisibleGeometry();
    void clearCells();
    void removeCell(TRoomVideoSeatCell* cell);
    TRoomVideoSeatCell* createVideoCell();
    void createScrollBar();

    SourceList m_sources;
    int m_currentPage = 0;
    int m_lastPage = 0;
    bool m_cropMode = true;
    TRoomVideoSeatCell::SurfaceMode m_surfaceMode;
    Qt::Orientation m_orientation;
    QSize m_gridMaximum = QSize(1, 1);
    QWidget* m_container = nullptr;
    QStackedLayout* m_stack = nullptr;
    QPointer<TRoomVideoSeatPageScrollBar> m_scrollBar;
};

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
