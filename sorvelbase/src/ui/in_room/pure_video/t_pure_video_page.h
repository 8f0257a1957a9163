// TPureVideoPage: the room's video area while nothing is shared. It shows
// an empty page without sources, one large tile for a singled-out member
// (also automatically while the room has exactly one source), the gallery
// (the shared seat page as a grid) or the speaker view (the seat page as a
// strip above a large speaker tile). It keeps the singled-out member and the
// speaker in step with the room layout manager and the synchronised layout,
// and marks its large tiles visible. The seat page belongs to the video seat
// manager. Main thread only.
#pragma once

#include <QSharedPointer>

#include "interfaces/services/status/it_room_status_service.h"
#include "interfaces/services/status/layout_mode_info.h"
#include "interfaces/widgets/it_pure_video_page.h"
#include "platform/widget_toolkit/kivo_widget.h"

class KivoVideoSourceModel;
class QStackedLayout;
class QVBoxLayout;

namespace sorvel {
namespace inroom {
namespace ui {

class TRoomVideoSeatCell;
class TRoomVideoEmptyPage;

class TPureVideoPage : public KivoWidget, public ITPureVideoPage {
    Q_OBJECT
    Q_INTERFACES(sorvel::inroom::ui::ITPureVideoPage)

  public:
    enum View : int { kViewEmpty = 0, kViewSeeHimOnly = 1, kViewGallery = 2, kViewSpeaker = 3 };
    using SourceList = QList<QSharedPointer<KivoVideoSourceModel>>;

    explicit TPureVideoPage(QWidget* parent);
    ~TPureVideoPage() override;

    QWidget* asWidget() override { return this; }
    void setLayoutMode(const KivoGateway::Room::LayoutMode& mode) override;
    KivoGateway::Room::LayoutMode layoutMode() const { return m_layoutMode; }
    void updateCropMode(bool fill);

    int currentView() const;
    TRoomVideoSeatCell* seeHimOnlyCell() const { return m_seeHimOnlyCell; }
    TRoomVideoSeatCell* speakerCell() const { return m_speakerCell; }
    QWidget* strip() const { return m_strip; }
    bool isSeeHimOnlyAutomatic() const { return m_autoSeeHimOnly; }
    QSharedPointer<KivoVideoSourceModel> speaker() const { return m_speaker; }

  public slots:
    void onVideoSourcesChanged();
    void onSeeHimOnly(const QString& userId);
    void onLocalSpeakerIdChanged(const QString& userId);
    void onLayoutModeStateChanged(const LayoutModeInfo& state, bool isChangedByRemote);
    void onUpdateVisibleVideoSources();
    void onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus status, bool isChangedByRemote);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void build();
    void joinRoom();
    SourceList sources() const;
    void switchToGallerMode();
    void switchToSpeechMode();
    QWidget* takeSeatPage(int mode, QVBoxLayout* into);
    QSharedPointer<KivoVideoSourceModel> findSpeaker() const;
    void onSetHimAsSpeaker(const QString& id);
    void setHimAsSpeaker(const QSharedPointer<KivoVideoSourceModel>& source);
    void attachSpeakSource(const QSharedPointer<KivoVideoSourceModel>& source);
    void seeHimOnly(bool on, const QSharedPointer<KivoVideoSourceModel>& source);
    void seeHimOnlyByCountChanged();
    void checkSeeHimOnlyIsValid(const SourceList& sources);
    void checkSetHimAsSpeakerIsValid(const SourceList& sources);
    void setLocalSpeaker(const QString& id);

    KivoGateway::Room::LayoutMode m_layoutMode = static_cast<KivoGateway::Room::LayoutMode>(0);
    bool m_autoSeeHimOnly = false;
    bool m_seeHimOnly = false;
    QSharedPointer<KivoVideoSourceModel> m_seeHimOnlySource;
    QSharedPointer<KivoVideoSourceModel> m_speaker;
    TRoomVideoSeatCell* m_seeHimOnlyCell = nullptr;
    TRoomVideoSeatCell* m_speakerCell = nullptr;
    QWidget* m_strip = nullptr;
    QVBoxLayout* m_stripLayout = nullptr;
    QVBoxLayout* m_galleryLayout = nullptr;
    TRoomVideoEmptyPage* m_emptyPage = nullptr;
    QStackedLayout* m_stack = nullptr;
};

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
