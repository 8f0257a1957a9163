// The engine records and lists that the handler objects' signals carry, as
// Qt meta types, so that queued connections can copy them to the main thread.
// Each handler's constructor registers the names it uses.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <QMetaType>

#include "engine/kivo_strata_define.h"

typedef std::vector<KIVO::STRATA::KivoStream> StrataStreamList;
// Stream ID (UTF-8) to sound level.
typedef std::unordered_map<std::string, float> StrataSoundLevelMap;

Q_DECLARE_METATYPE(StrataStreamList)
Q_DECLARE_METATYPE(StrataSoundLevelMap)
Q_DECLARE_METATYPE(KIVO::STRATA::KivoStream)
Q_DECLARE_METATYPE(KIVO::STRATA::KivoPublisherState)
Q_DECLARE_METATYPE(KIVO::STRATA::KivoPublishStreamQuality)
Q_DECLARE_METATYPE(KIVO::STRATA::KivoPlayStreamQuality)
Q_DECLARE_METATYPE(KIVO::STRATA::KivoAudioFrameParam)
Q_DECLARE_METATYPE(KIVO::STRATA::KivoPublishChannel)
Q_DECLARE_METATYPE(KIVO::STRATA::KivoViewMode)
Q_DECLARE_METATYPE(KIVO::STRATA::KivoVideoMirrorMode)
Q_DECLARE_METATYPE(KIVO::STRATA::KivoVideoConfig)
Q_DECLARE_METATYPE(KIVO::STRATA::KivoMediaPlayerState)
