// Base widget of the in-room UI: can delete itself when closed and keep
// itself placed in its bounding area (its parent, or for a window the screen
// it is on), centred or at the top centre and moved by an offset, whenever it
// or its parent is shown or resized. Main thread only.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

class KivoWidget : public QWidget {
    Q_OBJECT
  public:
    explicit KivoWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~KivoWidget() override;

    void setDeleteOnClose(bool enable);

    // Keeps the widget's centre on the area's centre plus the offset.
    void keepInBoundingCenter(bool enable);
    bool isKeptInBoundingCenter() const { return m_placement == Placement::kCentre; }
    void setBoundingCenterOffset(const QPoint& offset);

    // Keeps the widget horizontally centred with its top edge on the area's
    // top edge, both moved by the offset.
    void keepInBoundingTopCenter(bool enable);
    bool isKeptInBoundingTopCenter() const { return m_placement == Placement::kTopCentre; }
    void setBoundingTopCenterOffset(const QPoint& offset);

    // The area it is placed in, in the coordinates of its position.
    QRect boundingArea() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class Placement { kNone, kCentre, kTopCentre };

    void setPlacement(Placement placement, bool enable);
    void place();

    Placement m_placement = Placement::kNone;
    QPoint m_centreOffset;
    QPoint m_topCentreOffset;
    QPointer<QWidget> m_watchedParent;
};
