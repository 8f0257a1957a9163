// Member state that only large classes use. Owned by value by its TMemberModel;
// main thread only. Change it through the setters so the member relays signals.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include "common/models/member_types.h"

class LargeAttributes : public QObject {
    Q_OBJECT
  public:
    LargeAttributes();

    TOnStageStatus onStageStatus() const { return m_onStageStatus; }
    const QDateTime& onStageTimestamp() const { return m_onStageTimestamp; }

    // Both emit their signal on a change only.
    void setOnStageStatus(TOnStageStatus status);
    void setOnStageTimestamp(const QDateTime& timestamp);

    QString toString() const;

  signals:
    void onStageStatusChanged(TOnStageStatus value);
    void onStageTimestampChanged(QDateTime timestamp);

  private:
    TOnStageStatus m_onStageStatus = kOnStageStatusOff;
    QDateTime m_onStageTimestamp;
};
