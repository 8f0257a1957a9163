// Answers of the scheduling and token service: the envelope
// {"ret": {"code", "message"}, "data": payload} (without "data" the whole
// object is the payload) read into the schedule records. A malformed
// answer ends in a non-zero error code, never a crash.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "schedule/schedule_params.h"

namespace kivo_halla {
namespace schedule {

class IKivoGatewayResponse {
  public:
    static constexpr int kNotAnObject = 999001;
    static constexpr int kBadPayload = 999002;

    virtual ~IKivoGatewayResponse() = default;

    // True when the answer is valid.
    bool fromResponse(const QString& text);
    bool isValid() const { return m_errorCode == 0; }
    int errorCode() const { return m_errorCode; }
    const QString& response() const { return m_response; }
    const QVariantMap& params() const { return m_params; }
    void setRequestSeq(unsigned sequence) { m_requestSeq = sequence; }
    unsigned requestSeq() const { return m_requestSeq; }

  protected:
    // Accepts every payload.
    virtual bool parseResponse(const QVariantMap&) { return true; }

  private:
    int m_errorCode = 0;
    int m_serviceCode = 0;
    QString m_serviceMessage;
    QVariantMap m_params;
    QString m_response;
    unsigned m_requestSeq = ~0u;
};

class KivoCreateConferenceResponse : public IKivoGatewayResponse {
  public:
    const QString& meetingID() const { return m_meetingId; }

  protected:
    bool parseResponse(const QVariantMap& payload) override;

  private:
    QString m_meetingId;
    QString m_roomNumber;
    quint64 m_beginTimestamp = 0;
};

class KivoGetConferenceResponse : public IKivoGatewayResponse {
  public:
    const schedule_params::ConferenceInfo& conferenceInfo() const { return m_info; }

  protected:
    bool parseResponse(const QVariantMap& payload) override;

  private:
    schedule_params::ConferenceInfo m_info;
};

class KivoQueryConferenceResponse : public IKivoGatewayResponse {
  public:
    QList<schedule_params::ConferenceInfo> conferenceInfos() const { return m_infos; }

  protected:
    bool parseResponse(const QVariantMap& payload) override;

  private:
    QList<schedule_params::ConferenceInfo> m_infos;
};

class KivoQueryTokenResponse : public IKivoGatewayResponse {
  public:
    const QString& token() const { return m_token; }
    // The name of the account the token is for; empty when none is given.
    const QString& accountName() const { return m_accountName; }

  protected:
    bool parseResponse(const QVariantMap& payload) override;

  private:
    QString m_token;
    QString m_accountName;
};

}  // namespace schedule
}  // namespace kivo_halla
