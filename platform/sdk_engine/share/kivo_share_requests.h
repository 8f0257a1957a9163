// The share commands' requests: CreateShareRequest (602) opens a share,
// SwitchShareRequest (603) makes one current, CloseShareRequest (604) closes
// some, SetShareStateRequest (605) sets a share's sheet and play state, and
// OpenShareSuccessRequest (606) tells a member that the sender opened a
// share. The list reads (601, 607) are KivoGatewayEmptyRequests. Value types.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/sdk_engine/kivo_gateway_request.h"
#include "platform/sdk_engine/share/kivo_share_file_info.h"

namespace KivoGateway {
namespace Share {

class CreateShareRequest : public IKivoGatewayRequest {
  public:
    CreateShareRequest() : IKivoGatewayRequest(kRequestShareCreate) {}

    void setTitle(const QString& title) { m_title = title; }
    void setType(ShareContentType type) { m_type = type; }
    // The metadata record of the kind as JSON text.
    void setMetaData(const QString& metaData) { m_metaData = metaData; }
    void setVideoPlayState(qint64 state) { m_videoPlayState = state; }

    // "title", "type", "meta_data", "video_play_state".
    QVariantMap toVariantMap() const override;

  private:
    QString m_title;
    ShareContentType m_type = kShareContentNone;
    QString m_metaData;
    qint64 m_videoPlayState = 0;
};

class SwitchShareRequest : public IKivoGatewayRequest {
  public:
    SwitchShareRequest() : IKivoGatewayRequest(kRequestShareSwitch) {}

    void setID(const QString& id) { m_id = id; }

    // "id".
    QVariantMap toVariantMap() const override;

  private:
    QString m_id;
};

class CloseShareRequest : public IKivoGatewayRequest {
  public:
    CloseShareRequest() : IKivoGatewayRequest(kRequestShareClose) {}

    void setIDs(const QStringList& ids) { m_ids = ids; }

    // "ids", an array of share IDs.
    QVariantMap toVariantMap() const override;

  private:
    QStringList m_ids;
};

class SetShareStateRequest : public IKivoGatewayRequest {
  public:
    SetShareStateRequest() : IKivoGatewayRequest(kRequestShareSetState) {}

    void setID(const QString& id) { m_id = id; }
    void setSheetIndex(qint64 index) { m_sheetIndex = index; }
    void setVideoPlayState(qint64 state) { m_videoPlayState = state; }

    // "id", "sheet_index", "video_play_state".
    QVariantMap toVariantMap() const override;

  private:
    QString m_id;
    qint64 m_sheetIndex = 0;
    qint64 m_videoPlayState = 0;
};

class OpenShareSuccessRequest : public IKivoGatewayRequest {
  public:
    OpenShareSuccessRequest() : IKivoGatewayRequest(kRequestShareOpenSuccess) {}

    void setShareID(const QString& id) { m_shareId = id; }
    // The member who shared it.
    void setTargetUserID(qint64 userId) { m_targetUserId = userId; }

    // "share_id", "target_user_id".
    QVariantMap toVariantMap() const override;

  private:
    QString m_shareId;
    qint64 m_targetUserId = 0;
};

}  // namespace Share
}  // namespace KivoGateway
