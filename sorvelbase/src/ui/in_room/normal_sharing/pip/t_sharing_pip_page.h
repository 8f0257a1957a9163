// TSharingPiPPage: the picture-in-picture window of the embed layout (4): a
// draggable, border-resizable window over the shared content that shows the
// speaker's video with camera, microphone and more buttons. It keeps the
// speaker valid as video sources come and go (the first source when the
// speaker has none), follows the speaker a synchronised layout imposes,
// asks for the speaker's stream only, and lets the user pick another
// speaker from the more menu. The speaker lives in the layout manager; the
// managers and services are looked up at each call. Every mouse release on
// the window is reported by dragMoved(new, previous, unmoved). Main thread
// only.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QSharedPointer>

#include "interfaces/services/status/layout_mode_info.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_window.h"

class ITVideoSourcesMgr;
class KivoToolButton;
class KivoVideoSourceModel;
class QModelIndex;
class TMemberModel;

namespace sorvel {
namespace inroom {
namespace ui {

class TRoomVideoSeatCell;

class TSharingPiPPage : public KivoWindow {
    Q_OBJECT

  public:
    explicit TSharingPiPPage(QWidget* parent);
    ~TSharingPiPPage() override;

    // 2 fills the window and crops the video, 1 shows the whole frame.
    void updateCropMode(bool fill);
    // Opens the more menu, closing one already open.
    void popupMenu();
    QSharedPointer<KivoVideoSourceModel> queryVideoSource(const QString& userId) const;
    ITVideoSourcesMgr* videoSourcesMgr() const;

    TRoomVideoSeatCell* seatCell() const { return m_cell; }
    QWidget* buttonBar() const { return m_buttonBar; }
    KivoToolButton* cameraButton() const { return m_cameraButton; }
    KivoToolButton* microphoneButton() const { return m_microphoneButton; }
    KivoToolButton* moreButton() const { return m_moreButton; }
    // The more menu while it exists.
    KivoMenu* menu() const { return m_menu; }

  public slots:
    void onCurrentUserRoleChanged(QSharedPointer<TMemberModel> member, int role);
    void onLayoutModeStateChanged(const LayoutModeInfo& info, bool changed);
    void onSpeakerIdChanged(const QString& id);
    void checkSetHimAsSpeakerIsValid();
    void checkPageVisible();
    void updatePullStreamAction(const QString& id);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildButtons();
    void onShowRequest();
    void onSpeakerRowClicked(const QModelIndex& index);
    void setMoreButtonHovered(bool hovered);

    QWidget* m_buttonBar = nullptr;
    TRoomVideoSeatCell* m_cell = nullptr;
    KivoToolButton* m_microphoneButton = nullptr;
    KivoToolButton* m_cameraButton = nullptr;
    KivoToolButton* m_moreButton = nullptr;
    QPointer<KivoMenu> m_menu;
    QPoint m_lastPosition;
};

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
