// TRoomVideoSeatCell: one seat of the video pages, a push button holding a
// video tile with its overlay, which turns the overlay's requests into calls
// on the in-room managers (looked up afresh each time; a missing one makes
// the request do nothing). Main thread only.
#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QSharedPointer>

class KivoVideoSourceModel;
class KivoVideoSourcePlayer;
class KivoVideoSourcePlayerSurface;

namespace sorvel {
namespace inroom {
namespace ui {

class TRoomVideoSeatCell : public QPushButton {
    Q_OBJECT

  public:
    // The overlay's style: 0 seat style (strip tiles), 1 pure-video style.
    enum SurfaceMode : int { kSurfaceModeSeat = 0, kSurfaceModePureVideo = 1 };

    TRoomVideoSeatCell(SurfaceMode mode, QWidget* parent);
    ~TRoomVideoSeatCell() override;

    // The same source again changes nothing.
    void attach(QSharedPointer<KivoVideoSourceModel> source);
    void dettach();
    QSharedPointer<KivoVideoSourceModel> attachedSource() const;
    KivoVideoSourcePlayer* videoPlayer() const { return m_player; }
    // Null when the tile's surface is no overlay (a virtual host's seat).
    KivoVideoSourcePlayerSurface* videoSurface() const;
    void setSurfaceMode(const SurfaceMode& mode);
    // The tile's picture; the default rectangle means the whole tile.
    Q_INVOKABLE QPixmap grab(const QRect& rect = QRect(QPoint(0, 0), QSize(-1, -1)));

  public slots:
    void onSourceNetworkQualityChanged(bool good);

  signals:
    void selfNetworkQualityBad();
    void networkQualityToastRequest();

  private:
    void onSeeHimRequest(bool on);
    void onSetSpeechRequest(const QString& id);
    void onOffStageRequest(const QString& userId, const QString& userName);

    KivoVideoSourcePlayer* m_player = nullptr;
};

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
