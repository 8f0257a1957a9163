/*
 * Translates engine callbacks into signals, one callback at a time and without shared state. IDs
 * and device names pass through fromUtf8, while quality, state and sound level values go out as
 * they came. Some callbacks choose between signals by an enum value, and the extra-info callback
 * parses JSON first.
 */
#include "interfaces/services/entrance/t_strata_event_handler.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include "common/log/log_stream.h"
#include "platform/sdk_engine/kivo_qt_json.h"

namespace {

// The length is passed along, so the text is not cut at an embedded zero byte.
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

}  // namespace

// A queued connection stores its arguments and looks their types up by name. Without these
// registrations such connections would fail with a runtime warning. The strings repeat the type
// names as the signals spell them.
TStrataEventHandler::TStrataEventHandler() {
    qRegisterMetaType<StrataStreamList>("StrataStreamList");
    qRegisterMetaType<KIVO::STRATA::KivoStream>("KIVO::STRATA::KivoStream");
    qRegisterMetaType<StrataSoundLevelMap>("StrataSoundLevelMap");
    qRegisterMetaType<KIVO::STRATA::KivoPublisherState>("KIVO::STRATA::KivoPublisherState");
    qRegisterMetaType<KIVO::STRATA::KivoPublishStreamQuality>(
        "KIVO::STRATA::KivoPublishStreamQuality");
    qRegisterMetaType<KIVO::STRATA::KivoPlayStreamQuality>("KIVO::STRATA::KivoPlayStreamQuality");
}

TStrataEventHandler::~TStrataEventHandler() = default;

void TStrataEventHandler::onRoomStreamUpdate(const std::string&,
                                             KIVO::STRATA::KivoUpdateType updateType,
                                             const std::vector<KIVO::STRATA::KivoStream>& streams) {
    // The whole batch goes out in one signal, and the room ID is dropped, so receivers cannot tell
    // rooms apart by it.
    if (updateType == KIVO::STRATA::KivoUpdateTypeAdd)
        emit streamAdded(streams);
    else
        emit streamRemoved(streams);
}

void TStrataEventHandler::onRoomStreamExtraInfoUpdate(
    const std::string&, const std::vector<KIVO::STRATA::KivoStream>& streams) {
    for (const KIVO::STRATA::KivoStream& stream : streams) {
        QJsonParseError error;
        const QJsonDocument document =
            KivoGateway::readJsonDocument(QByteArray::fromStdString(stream.extraInfo), &error);
        // Declared inside the loop, so a stream with bad information never inherits the previous
        // stream's values. For extra information {"a":1} and then [1], the first signal carries a
        // = 1 and the second an empty map.
        QVariantMap params;
        // Both tests are needed: an array such as [1] is valid JSON and sets no parse error, yet
        // has no keys to turn into a map.
        if (error.error != QJsonParseError::NoError || !document.isObject())
            HALLA_WARNING << "stream extra info json format error";
        else
            params = document.object().toVariantMap();
        emit streamExtraInfoUpdate(fromUtf8(stream.streamID), params);
    }
}

void TStrataEventHandler::onPublisherStateUpdate(const std::string& streamID,
                                                 KIVO::STRATA::KivoPublisherState state,
                                                 int errorCode,
                                                 const std::string& extendedData) {
    // The error code and extended data end here in the log; the signal below carries just the
    // stream ID and the state.
    HALLA_INFO << "Publish state update: " << fromUtf8(streamID) << state << errorCode
               << fromUtf8(extendedData);
    emit publisherStateUpdate(fromUtf8(streamID), state);
}

void TStrataEventHandler::onPublisherQualityUpdate(
    const std::string& streamID, const KIVO::STRATA::KivoPublishStreamQuality& quality) {
    emit publisherQualityUpdate(fromUtf8(streamID), quality);
}

void TStrataEventHandler::onPlayerQualityUpdate(const std::string& streamID,
                                                const KIVO::STRATA::KivoPlayStreamQuality& quality) {
    emit playerQualityUpdate(fromUtf8(streamID), quality);
}

void TStrataEventHandler::onAudioDeviceStateChanged(KIVO::STRATA::KivoUpdateType updateType,
                                                    KIVO::STRATA::KivoAudioDeviceType deviceType,
                                                    const KIVO::STRATA::KivoDeviceInfo& info) {
    if (deviceType == KIVO::STRATA::KivoAudioDeviceTypeInput) {
        // The update type converts to the signal's int state, so receivers compare it with the
        // numeric values of KivoUpdateType.
        emit microphoneStateChanged(fromUtf8(info.deviceID), fromUtf8(info.deviceName), updateType);
    } else if (deviceType == KIVO::STRATA::KivoAudioDeviceTypeOutput) {
        emit speakerStateChanged(fromUtf8(info.deviceID), fromUtf8(info.deviceName), updateType);
    }
}

void TStrataEventHandler::onVideoDeviceStateChanged(KIVO::STRATA::KivoUpdateType updateType,
                                                    const KIVO::STRATA::KivoDeviceInfo& info) {
    emit cameraStateChanged(fromUtf8(info.deviceID), fromUtf8(info.deviceName), updateType);
}

void TStrataEventHandler::onCapturedSoundLevelUpdate(float soundLevel) {
    emit capturedSoundLevelUpdate(soundLevel);
}

void TStrataEventHandler::onRemoteSoundLevelUpdate(
    const std::unordered_map<std::string, float>& soundLevels) {
    // One signal carries the levels of all reported streams. The stream IDs used as keys are not
    // converted to QString here, unlike the IDs in the other signals.
    emit remoteSoundLevelUpdate(soundLevels);
}

void TStrataEventHandler::onDeviceError(int errorCode, const std::string& deviceName) {
    // The arguments change places: the engine gives the code first, the signal the device name
    // first.
    emit deviceError(fromUtf8(deviceName), errorCode);
}
