// KivoGateway::Meeting::RoomInfoFields: the room record of a meeting room as
// the gateway carries it in the room-information reply (401) and in the
// room-status notification (1201).
//
// Wire form: "room_mode", "video_layout_type" and "speaker_uid" are numbers;
// the flags are the service's 1 (off) and 2 (on), and any number other than
// 0 and 1 reads as on. A member that is absent reads as 0 or false (the room
// mode as 1, video mode); one that is present but not a whole number makes
// the record unreadable. Value type.
#pragma once

#include <QVariantMap>

namespace KivoGateway {
namespace Meeting {

class RoomInfoFields {
  public:
    bool allowTurnOnMic() const { return m_allowTurnOnMic; }
    bool allowTurnOnCamera() const { return m_allowTurnOnCamera; }
    bool allowChat() const { return m_allowChat; }
    bool cameraEnabled() const { return m_cameraEnabled; }
    bool micEnabled() const { return m_micEnabled; }
    bool syncVideoLayout() const { return m_syncVideoLayout; }
    bool roomLocked() const { return m_roomLocked; }
    int videoLayoutType() const { return m_videoLayoutType; }
    int roomMode() const { return m_roomMode; }
    qint64 speakerUid() const { return m_speakerUid; }

  protected:
    // Reads the members of `room`; false (fields as far as read) when one
    // does not fit.
    bool readRoomFields(const QVariantMap& room);

  private:
    bool m_allowTurnOnMic = false;
    bool m_allowTurnOnCamera = false;
    bool m_allowChat = false;
    bool m_cameraEnabled = false;
    bool m_micEnabled = false;
    bool m_syncVideoLayout = false;
    bool m_roomLocked = false;
    int m_videoLayoutType = 0;
    int m_roomMode = 1;
    qint64 m_speakerUid = 0;
};

}  // namespace Meeting
}  // namespace KivoGateway
