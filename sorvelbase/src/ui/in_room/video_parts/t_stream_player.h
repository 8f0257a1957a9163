// TStreamPlayer: paints the current frame of one stream status straight,
// fitted into the widget, with an optional overlay resized with it. It
// requests no repaint itself: its owner does, e.g. on frameAvailable.
// TPiPStreamSurface, TPureVideoStreamSurface and TVideoSeatStreamSurface are
// overlays that differ only by class. Main thread only.
#pragma once

#include <QPointer>
#include <QRect>
#include <QSharedPointer>
#include <QWidget>

class TStreamStatus;

class TStreamPlayer : public QWidget {
    Q_OBJECT
  public:
    explicit TStreamPlayer(QWidget* parent);
    ~TStreamPlayer() override;

    // Null detaches.
    void attachStream(QSharedPointer<TStreamStatus> stream);
    void detachStream();
    // The previous surface goes (deleteLater); a new one becomes a child.
    void setSurface(QWidget* surface);
    QWidget* surface() const { return m_surface.data(); }
    QRect queryVideoFrameRect(const QImage& frame) const;
    void updateFrameRect(const QImage& frame);
    QRect frameRect() const { return m_frameRect; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QPointer<QWidget> m_surface;
    QSharedPointer<TStreamStatus> m_stream;
    QRect m_storedGeometry;
    QSize m_storedFrameSize;
    QRect m_frameRect;
    int m_fitMode = 0;
};

class TPiPStreamSurface : public QWidget {
    Q_OBJECT
  public:
    explicit TPiPStreamSurface(QWidget* parent) : QWidget(parent) {}
};

class TPureVideoStreamSurface : public QWidget {
    Q_OBJECT
  public:
    explicit TPureVideoStreamSurface(QWidget* parent) : QWidget(parent) {}
};

class TVideoSeatStreamSurface : public QWidget {
    Q_OBJECT
  public:
    explicit TVideoSeatStreamSurface(QWidget* parent) : QWidget(parent) {}
};
