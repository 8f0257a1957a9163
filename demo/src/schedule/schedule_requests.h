// The four room calls' own parameter maps (the scheduling client adds the
// common keys and sends each as a JSON POST body).
#pragma once

#include <QVariantMap>

#include "schedule/schedule_params.h"

namespace kivo_halla {
namespace schedule {

class KivoCreateConferenceRequest {
  public:
    explicit KivoCreateConferenceRequest(const schedule_params::CreateConferenceParam& param)
        : m_param(param) {}
    QVariantMap toQueryParam() const;

  private:
    schedule_params::CreateConferenceParam m_param;
};

class KivoCancelConferenceRequest {
  public:
    KivoCancelConferenceRequest(const QString& roomId,
                                schedule_params::RecurrenceModifyType modifyType)
        : m_roomId(roomId), m_modifyType(modifyType) {}
    QVariantMap toQueryParam() const;

  private:
    QString m_roomId;
    schedule_params::RecurrenceModifyType m_modifyType;
};

class KivoQueryConferenceRequest {
  public:
    explicit KivoQueryConferenceRequest(const schedule_params::QueryConferenceParam& param)
        : m_param(param) {}
    QVariantMap toQueryParam() const;

  private:
    schedule_params::QueryConferenceParam m_param;
};

class KivoGetConferenceRequest {
  public:
    explicit KivoGetConferenceRequest(const QString& roomId) : m_roomId(roomId) {}
    QVariantMap toQueryParam() const;

  private:
    QString m_roomId;
};

}  // namespace schedule
}  // namespace kivo_halla
