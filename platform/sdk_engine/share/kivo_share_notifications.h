// The share notifications:
// - ShareListNotify (1401): "change_list" (an array of share records,
//   required), "reason" (32-bit; kReasonByDelta when absent), "delta" (the
//   count created, negative when closed; 0 when absent) and "operator_uid"
//   (the member who caused it; 0 when absent). createList() is the usable records,
//   closeList() their IDs: the reason says which of the two applies.
// - ShareSwitchNotify (1402): "id", the current share's ID (a text, empty
//   when nothing is current).
// - ShareStatusNotify (1403): "id" (required), "sheet_index" and
//   "video_play_state" (0 when absent: the field is not carried).
// - OpenShareSuccessNotify (1404): "share_id" and "from_user_id", both
//   required: the member who opened the sender's share.
// - ReceiveSEINotify (1305): "stream_id" and "seiData", texts, required.
// A required member that is absent or of another type fails the parse.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/sdk_engine/kivo_gateway_notify.h"
#include "platform/sdk_engine/share/kivo_share_file_info.h"

namespace KivoGateway {
namespace Share {

class ShareListNotify : public IKivoGatewayNotify {
  public:
    // The data centre's reason for a change of its own (a gap's re-fetch) or
    // a broadcast without one: the sign of delta() tells created from closed.
    static constexpr int kReasonByDelta = -1;

    int reason() const { return m_reason; }
    int delta() const { return m_delta; }
    quint64 operatorUID() const { return m_operatorUid; }
    const QVector<ShareFileInfo>& createList() const { return m_createList; }
    const QStringList& closeList() const { return m_closeList; }

  protected:
    bool readParams(const QVariantMap& data) override;

  private:
    int m_reason = 0;
    int m_delta = 0;
    quint64 m_operatorUid = 0;
    QVector<ShareFileInfo> m_createList;
    QStringList m_closeList;
};

class ShareSwitchNotify : public IKivoGatewayNotify {
  public:
    QString id() const { return m_id; }
    quint64 operatorUID() const { return m_operatorUid; }

  protected:
    bool readParams(const QVariantMap& data) override;

  private:
    QString m_id;
    quint64 m_operatorUid = 0;
};

class ShareStatusNotify : public IKivoGatewayNotify {
  public:
    QString id() const { return m_id; }
    qint64 sheetIndex() const { return m_sheetIndex; }
    qint64 videoPlayState() const { return m_videoPlayState; }

  protected:
    bool readParams(const QVariantMap& data) override;

  private:
    QString m_id;
    qint64 m_sheetIndex = 0;
    qint64 m_videoPlayState = 0;
};

class OpenShareSuccessNotify : public IKivoGatewayNotify {
  public:
    QString shareID() const { return m_shareId; }
    qint64 fromUserID() const { return m_fromUserId; }

  protected:
    bool readParams(const QVariantMap& data) override;

  private:
    QString m_shareId;
    qint64 m_fromUserId = 0;
};

class ReceiveSEINotify : public IKivoGatewayNotify {
  public:
    QString streamID() const { return m_streamId; }
    QString seiData() const { return m_seiData; }

  protected:
    bool readParams(const QVariantMap& data) override;

  private:
    QString m_streamId;
    QString m_seiData;
};

}  // namespace Share
}  // namespace KivoGateway
