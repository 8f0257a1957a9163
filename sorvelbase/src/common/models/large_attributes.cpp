/*
 * Stores the on-stage status and time, and signals a change after the new value is stored, so a
 * directly connected slot reads the new state.
 */
#include "common/models/large_attributes.h"

LargeAttributes::LargeAttributes() : QObject(nullptr) {}

void LargeAttributes::setOnStageStatus(TOnStageStatus status) {
    // An equal value stops here, so repeated updates from the same source raise no signal.
    if (m_onStageStatus == status) {
        return;
    }
    m_onStageStatus = status;
    emit onStageStatusChanged(status);
}

void LargeAttributes::setOnStageTimestamp(const QDateTime& timestamp) {
    if (m_onStageTimestamp == timestamp) {
        return;
    }
    m_onStageTimestamp = timestamp;
    emit onStageTimestampChanged(timestamp);
}

QString LargeAttributes::toString() const {
    // The second placeholder is %5 in the log format; arg() fills the lowest first.
    return QString("on stage status:%1, on stage time:%5")
        .arg(static_cast<int>(m_onStageStatus))
        .arg(m_onStageTimestamp.toString());
}
