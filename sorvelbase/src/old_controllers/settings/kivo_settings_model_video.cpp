// Camera picture settings and the video-quality configuration, presets and
// current publish quality.
#include <algorithm>

#include <QAction>
#include <QSignalBlocker>

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_settings_mgr.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_model_p.h"
#include "old_controllers/video_player/source/kivo_tovrin_source_model.h"
#include "platform/widget_toolkit/kivo_theme_names.h"

namespace {

// Turns a configuration map into the offered resolutions, bitrates, framerates and presets, and
// keeps the current publish quality in step with them. parseParams comes first, since the setters
// check requests against those lists. Changing one value stores it, tells the page and lets
// resetQualityLevel work out whether a preset still matches; choosing a preset goes the other way
// and applies its three values. The quality slots ending in _fromui mute the private object's page
// signals during a change and then emit the public ones. Camera settings are stored directly, and
// the preview source is created on first use.
constexpr char kTag[] = "Settings";
const QSize kMaxCaptureResolution(1920, 1080);

const char* trueFalse(bool value) {
    return value ? "true" : "false";
}

int area(QSize size) {
    return size.width() * size.height();
}

QSize sizeOf(const QVariant& value) {
    const QVariantMap map = value.toMap();
    return QSize(map.value("width").toInt(), map.value("height").toInt());
}

template <typename T>
int indexIn(const QVector<T>& list, const T& value) {
    return list.indexOf(value);
}

// Reads a list of unsigned values, keeps those `valid` accepts, sorts them;
// an empty result falls back.
QVector<uint> readValues(const QVariant& list,
                         bool (*valid)(uint),
                         const QVector<uint>& fallback) {
    QVector<uint> values;
    for (const QVariant& entry : list.toList()) {
        // An entry that is not a number turns into 0, which both checks refuse.
        const uint value = entry.toUInt();
        if (valid(value))
            values << value;
    }
    // applyRangedValue takes the first and last entry as the limits, so the list must ascend. The
    // fallback is returned as given and has to be written in ascending order already.
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? fallback : values;
}

}  // namespace

// Width and height are checked separately and the limits themselves pass: 180x100 and 1920x1080
// are accepted, while a portrait 1080x1920 is refused for its height.
bool KivoSettingsModelPrivate::checkIfResolutionValid(QSize size) {
    return size.width() >= 180 && size.width() <= 1920 && size.height() >= 100 &&
           size.height() <= 1080;
}

// The lower limit passes and the upper one does not: 102400 is accepted, 3072000 is refused.
bool KivoSettingsModelPrivate::checkIfBitrateValid(uint bitrate) {
    return bitrate >= 102400 && bitrate < 3072000;
}

bool KivoSettingsModelPrivate::checkIfFramerateValid(uint framerate) {
    return framerate >= 10 && framerate <= 30;
}

// Each section of the map is optional and handled alone. For the value lists, the built-in values
// step in only when a section is present but holds nothing usable; a missing section brings in no
// built-in values.
void KivoSettingsModelPrivate::parseParams(const QVariantMap& config) {
    m_sharpnessLevels.clear();
    if (config.contains("sharpness_list")) {
        for (const QVariant& entry : config.value("sharpness_list").toList()) {
            const QVariantMap level = entry.toMap();
            const QSize size(level.value("width").toInt(), level.value("height").toInt());
            if (checkIfResolutionValid(size))
                m_sharpnessLevels << KivoSharpnessLevel(level.value("desc").toString(), size);
        }
        // Ascending by area, and the stable sort keeps entries of equal area in the order of the
        // configuration.
        std::stable_sort(m_sharpnessLevels.begin(), m_sharpnessLevels.end(),
                         [](const KivoSharpnessLevel& a, const KivoSharpnessLevel& b) {
                             return area(a.second) < area(b.second);
                         });
        if (m_sharpnessLevels.isEmpty()) {
            m_sharpnessLevels = {{KivoWordings::m_standard_definition, QSize(640, 360)},
                                 {KivoWordings::m_high_definition, QSize(1280, 720)},
                                 {KivoWordings::m_ultra_definition, QSize(1920, 1080)}};
        }
        m_cameraSharpnessLevels = m_sharpnessLevels;
    }
    // Zero matches no offered value, so the first setting after parsing counts as a change and is
    // stored and announced rather than refused as the current one.
    m_currentQuality.resolution = QSize(0, 0);
    m_currentQuality.bitrate = 0;
    m_currentQuality.framerate = 0;

    if (config.contains("resolution_list")) {
        for (const QVariant& entry : config.value("resolution_list").toList()) {
            const QSize size = sizeOf(entry);
            if (checkIfResolutionValid(size))
                m_resolutions << size;
        }
        std::stable_sort(m_resolutions.begin(), m_resolutions.end(),
                         [](QSize a, QSize b) { return area(a) < area(b); });
        if (m_resolutions.isEmpty()) {
            m_resolutions = {QSize(320, 180), QSize(640, 360), QSize(854, 480), QSize(1280, 720),
                             QSize(1920, 1080)};
        }
    }
    if (config.contains("bitrate_list")) {
        m_bitrates = readValues(config.value("bitrate_list"), &checkIfBitrateValid,
                                {409600, 614400, 1228800, 1536000, 3072000});
    }
    if (config.contains("framerate_list")) {
        m_framerates =
            readValues(config.value("framerate_list"), &checkIfFramerateValid, {10, 15, 20, 25, 30});
    }
    if (config.contains("level_list")) {
        for (const QVariant& entry : config.value("level_list").toList()) {
            const QVariantMap level = entry.toMap();
            KivoVideoQuality quality;
            quality.resolution = sizeOf(level.value("resolution"));
            quality.bitrate = level.value("bitrate").toUInt();
            quality.framerate = level.value("framerate").toUInt();
            m_qualityLevels << quality;
        }
        std::stable_sort(m_qualityLevels.begin(), m_qualityLevels.end(),
                         [](const KivoVideoQuality& a, const KivoVideoQuality& b) {
                             return area(a.resolution) < area(b.resolution);
                         });
        // Only the first, middle and last preset get a named level. The writes run in this order
        // and a later one wins: three presets get 0, 1 and 2; two get 1 and 2, because the middle
        // index (2 - 1) / 2 is 0; a single one ends as 2. With four, index 1 gets level 1 and
        // index 2 keeps the level it was built with.
        if (!m_qualityLevels.isEmpty()) {
            m_qualityLevels.first().level = 0;
            m_qualityLevels[(m_qualityLevels.size() - 1) / 2].level = 1;
            m_qualityLevels.last().level = 2;
        }
    }
    // Each default value is taken on its own and only if in range, so one bad entry leaves its own
    // field unchanged and the other two usable.
    if (config.contains("default")) {
        const QVariantMap fallback = config.value("default").toMap();
        if (fallback.contains("resolution")) {
            const QSize size = sizeOf(fallback.value("resolution"));
            if (checkIfResolutionValid(size))
                m_defaultQuality.resolution = size;
        }
        if (fallback.contains("bitrate") && checkIfBitrateValid(fallback.value("bitrate").toUInt()))
            m_defaultQuality.bitrate = fallback.value("bitrate").toUInt();
        if (fallback.contains("framerate") &&
            checkIfFramerateValid(fallback.value("framerate").toUInt())) {
            m_defaultQuality.framerate = fallback.value("framerate").toUInt();
        }
    }
}

// Gives one name per preset in preset order, so a row on the page is also the index for
// setVideoQualityIndex. A preset without a named level shows its size, such as 854*480.
QStringList KivoSettingsModelPrivate::qualityLevelNames() const {
    const QString named[] = {KivoWordings::m_standard_definition, KivoWordings::m_high_definition,
                             KivoWordings::m_ultra_definition};
    QStringList names;
    for (const KivoVideoQuality& preset : m_qualityLevels) {
        if (preset.level >= 0 && preset.level < 3)
            names << named[preset.level];
        else
            names << QStringLiteral("%1*%2").arg(preset.resolution.width()).arg(preset.resolution.height());
    }
    return names;
}

QVector<QSize> KivoSettingsModel::supportedResolution() const {
    return d_func()->m_resolutions;
}

// index is optional and gets -1 when the current size is not offered, as with the 0x0 left by
// parseParams.
QSize KivoSettingsModel::currentResolution(int* index) const {
    Q_D(const KivoSettingsModel);
    if (index != nullptr)
        *index = indexIn(d->m_resolutions, d->m_currentQuality.resolution);
    return d->m_currentQuality.resolution;
}

// Only sizes in the list are accepted, unlike setBitrate and setFramerate, which take any value
// within the range of theirs.
bool KivoSettingsModel::setResolution(QSize size) {
    Q_D(KivoSettingsModel);
    const int index = d->m_resolutions.indexOf(size);
    return index >= 0 && setResolutionIndex(index);
}

// Returns false for a row outside the list and also for the size already in use, so true means
// something changed. For the size, only the page signal is sent from here; setResolution_fromui
// adds the public one.
bool KivoSettingsModel::setResolutionIndex(int index) {
    Q_D(KivoSettingsModel);
    if (index < 0 || index >= d->m_resolutions.size() ||
        d->m_resolutions.at(index) == d->m_currentQuality.resolution) {
        return false;
    }
    const QSize resolution = d->m_resolutions.at(index);
    d->setValue(kVideoQualityGroup, kResolution, resolution);
    HALLA_LINE(kTag, "publish resolution: %d * %d", resolution.width(), resolution.height());
    d->m_currentQuality.resolution = resolution;
    int position = -1;
    currentResolution(&position);
    emit d->currentResolutionChanged_toui(resolution, position);
    d->resetQualityLevel();
    return true;
}

QVector<uint> KivoSettingsModel::supportedBitrate() const {
    return d_func()->m_bitrates;
}

uint KivoSettingsModel::currentBitrate(int* index) const {
    Q_D(const KivoSettingsModel);
    if (index != nullptr)
        *index = indexIn(d->m_bitrates, d->m_currentQuality.bitrate);
    return d->m_currentQuality.bitrate;
}

// Shared by bitrate and framerate; field picks the member to change and toui the page signal to
// send. Any value between the smallest and largest offered one is accepted, limits included. With
// the fallback bitrates, 500000 is stored and announced with index -1, while 300000 is refused
// because it is below 409600.
bool KivoSettingsModelPrivate::applyRangedValue(uint value,
                                                uint KivoVideoQuality::*field,
                                                const QVector<uint>& offered,
                                                const QString& key,
                                                const char* logLine,
                                                void (KivoSettingsModelPrivate::*toui)(uint, int)) {
    // The test for an empty list must come before first and last, which may not be called on an
    // empty QVector.
    if (value == m_currentQuality.*field || offered.isEmpty() || value < offered.first() ||
        value > offered.last()) {
        return false;
    }
    setValue(kVideoQualityGroup, key, value);
    Log::writeLine(kTag, logLine, "publish %s: %u", key.toUtf8().constData(), value);
    m_currentQuality.*field = value;
    emit(this->*toui)(value, indexIn(offered, value));
    resetQualityLevel();
    return true;
}

bool KivoSettingsModel::setBitrate(uint bitrate) {
    Q_D(KivoSettingsModel);
    return d->applyRangedValue(bitrate, &KivoVideoQuality::bitrate, d->m_bitrates, kBitrate,
                               __PRETTY_FUNCTION__,
                               &KivoSettingsModelPrivate::currentBitrateChanged_toui);
}

bool KivoSettingsModel::setBitrateIndex(int index) {
    Q_D(KivoSettingsModel);
    if (index < 0 || index >= d->m_bitrates.size())
        return false;
    return setBitrate(d->m_bitrates.at(index));
}

QVector<uint> KivoSettingsModel::supportedFramerate() const {
    return d_func()->m_framerates;
}

uint KivoSettingsModel::currentFramerate(int* index) const {
    Q_D(const KivoSettingsModel);
    if (index != nullptr)
        *index = indexIn(d->m_framerates, d->m_currentQuality.framerate);
    return d->m_currentQuality.framerate;
}

bool KivoSettingsModel::setFramerate(uint framerate) {
    Q_D(KivoSettingsModel);
    return d->applyRangedValue(framerate, &KivoVideoQuality::framerate, d->m_framerates, kFramerate,
                               __PRETTY_FUNCTION__,
                               &KivoSettingsModelPrivate::currentFramerateChanged_toui);
}

bool KivoSettingsModel::setFramerateIndex(int index) {
    Q_D(KivoSettingsModel);
    if (index < 0 || index >= d->m_framerates.size())
        return false;
    return setFramerate(d->m_framerates.at(index));
}

QVector<int> KivoSettingsModel::supportedVideoQualityLevel() const {
    QVector<int> levels;
    for (const KivoVideoQuality& quality : d_func()->m_qualityLevels)
        levels << quality.level;
    return levels;
}

namespace {

// Levels and rows are different numbers: with four presets, level 2 sits in row 3. -1 means no
// preset has the level.
int presetPosition(const QVector<KivoVideoQuality>& presets, int level) {
    for (int i = 0; i < presets.size(); ++i) {
        if (presets.at(i).level == level)
            return i;
    }
    return -1;
}

}  // namespace

KivoVideoQuality KivoSettingsModel::currentVideoQuality(int* index) const {
    Q_D(const KivoSettingsModel);
    if (index != nullptr)
        *index = presetPosition(d->m_qualityLevels, d->m_currentQuality.level);
    return d->m_currentQuality;
}

// Level 3 stands for values that match no preset. With a preset of 1280x720 at 15 frames in use,
// changing the framerate to 20 gives level 3 unless another preset has exactly those values;
// changing it back restores the preset's level.
bool KivoSettingsModelPrivate::resetQualityLevel() {
    Q_Q(KivoSettingsModel);
    const int old = m_currentQuality.level;
    int level = 3;
    for (const KivoVideoQuality& preset : m_qualityLevels) {
        if (preset.sameValues(m_currentQuality)) {
            level = preset.level;
            break;
        }
    }
    m_currentQuality.level = level;
    HALLA_LINE(kTag, "new publish quality level: %d, old level: %d", level, old);
    if (level == old)
        return false;
    const int position = presetPosition(m_qualityLevels, level);
    // The _fromui slots block this object's signals, but the page cannot know that its single
    // change altered the level too. So this signal is let through, and the previous blocking state
    // is put back right after.
    const bool blocked = forceSignals();
    emit currentVideoQualityLevelChanged_toui(level, position);
    blockSignals(blocked);
    emit q->currentVideoQualityLevelChanged(level);
    return true;
}

// Applies a whole preset without calling the single setters. Those would run resetQualityLevel
// after each value and could report level 3 while the preset is only half applied.
bool KivoSettingsModel::setVideoQualityLevel(int level) {
    Q_D(KivoSettingsModel);
    if (level == -1 || level == d->m_currentQuality.level)
        return false;
    // Level 3 has no values of its own to apply: the page is told, while the current level and
    // values stay as they are.
    if (level == 3) {
        emit d->currentVideoQualityLevelChanged_toui(
            3, presetPosition(d->m_qualityLevels, d->m_currentQuality.level));
        return true;
    }
    const int position = presetPosition(d->m_qualityLevels, level);
    if (position < 0)
        return false;
    const KivoVideoQuality preset = d->m_qualityLevels.at(position);
    d->m_currentQuality.level = level;
    // Not forced: when the page made the choice it already shows it, and the slot's blocker mutes
    // this signal.
    emit d->currentVideoQualityLevelChanged_toui(level, position);

    // Each value of the preset that differs is stored, forced through to the
    // page and announced.
    auto apply = [d](auto value, auto& current, const auto& offered, const QString& key,
                     auto toui, auto announce) {
        if (value == current)
            return;
        // current refers to the member of the current quality, so handlers of the two signals
        // below already see the new value.
        current = value;
        d->setValue(kVideoQualityGroup, key, value);
        // The page knows the chosen row but not the values behind it, so these go through even
        // while its slot is blocking signals.
        const bool blocked = d->forceSignals();
        emit(d->*toui)(value, indexIn(offered, value));
        d->blockSignals(blocked);
        announce(value);
    };
    // Each log check stands before its apply call, which overwrites the current value and with it
    // the difference.
    if (preset.resolution != d->m_currentQuality.resolution) {
        HALLA_LINE(kTag, "publish resolution: %d * %d", preset.resolution.width(),
                   preset.resolution.height());
    }
    apply(preset.resolution, d->m_currentQuality.resolution, d->m_resolutions, kResolution,
          &KivoSettingsModelPrivate::currentResolutionChanged_toui,
          [this](QSize value) { emit currentResolutionChanged(value); });
    if (preset.bitrate != d->m_currentQuality.bitrate)
        HALLA_LINE(kTag, "publish bitrate: %u", preset.bitrate);
    apply(preset.bitrate, d->m_currentQuality.bitrate, d->m_bitrates, kBitrate,
          &KivoSettingsModelPrivate::currentBitrateChanged_toui,
          [this](uint value) { emit currentBitrateChanged(value); });
    if (preset.framerate != d->m_currentQuality.framerate)
        HALLA_LINE(kTag, "publish framerate: %u", preset.framerate);
    apply(preset.framerate, d->m_currentQuality.framerate, d->m_framerates, kFramerate,
          &KivoSettingsModelPrivate::currentFramerateChanged_toui,
          [this](uint value) { emit currentFramerateChanged(value); });
    return true;
}

bool KivoSettingsModel::setVideoQualityIndex(int index) {
    Q_D(KivoSettingsModel);
    if (index < 0 || index >= d->m_qualityLevels.size())
        return false;
    return setVideoQualityLevel(d->m_qualityLevels.at(index).level);
}

QVariantMap KivoSettingsModel::takeVideoQualitySnapshot() const {
    Q_D(const KivoSettingsModel);
    return {{kResolution, d->m_currentQuality.resolution},
            {kBitrate, d->m_currentQuality.bitrate},
            {kFramerate, d->m_currentQuality.framerate}};
}

void KivoSettingsModel::setSelfMainStreamQuality(QVariantMap qualities) {
    Q_D(KivoSettingsModel);
    emit d->selfMainStreamQualityChanged_toui(qualities);
}

void KivoSettingsModelPrivate::setQualityLevel_fromui(int index) {
    Q_Q(KivoSettingsModel);
    // -10 asks for the configured defaults. This branch runs before the blocker below exists, so
    // the setters' page signals get through and the page follows.
    if (index == -10) {
        q->setResolution(m_defaultQuality.resolution);
        q->setBitrate(m_defaultQuality.bitrate);
        q->setFramerate(m_defaultQuality.framerate);
        return;
    }
    const QSignalBlocker blocker(this);
    if (q->setVideoQualityIndex(index)) {
        // setVideoQualityLevel sends no public signal for the level, so it is sent here.
        emit q->currentVideoQualityLevelChanged(m_currentQuality.level);
        return;
    }
    // A refused row (a preset between the named levels) must not stay
    // shown as chosen: the page goes back to the current quality.
    const bool blocked = forceSignals();
    emit currentVideoQualityLevelChanged_toui(
        m_currentQuality.level, presetPosition(m_qualityLevels, m_currentQuality.level));
    blockSignals(blocked);
}

// Takes a row number, whereas the framerate and bitrate slots take the value itself. The blocker
// keeps the page from hearing its own choice back, and the public signal goes out only if the
// setter accepted it.
void KivoSettingsModelPrivate::setResolution_fromui(int index) {
    Q_Q(KivoSettingsModel);
    const QSignalBlocker blocker(this);
    if (q->setResolutionIndex(index))
        emit q->currentResolutionChanged(m_currentQuality.resolution);
}

void KivoSettingsModelPrivate::setFramerate_fromui(int fps) {
    Q_Q(KivoSettingsModel);
    const QSignalBlocker blocker(this);
    // A negative number becomes a very large unsigned one, -1 turning into 4294967295, and the
    // range check then refuses it.
    if (q->setFramerate(static_cast<uint>(fps)))
        emit q->currentFramerateChanged(m_currentQuality.framerate);
}

void KivoSettingsModelPrivate::setBitrate_fromui(int br) {
    Q_Q(KivoSettingsModel);
    const QSignalBlocker blocker(this);
    if (q->setBitrate(static_cast<uint>(br)))
        emit q->currentBitrateChanged(m_currentQuality.bitrate);
}

void KivoSettingsModel::setCameraSharpness(int index) {
    Q_D(KivoSettingsModel);
    // Asking contains first matters for index 1: it equals the default, and without this test the
    // first explicit choice of it would be neither stored nor announced.
    if (d->contains(kCameraGroup, kSharpness) &&
        d->value(kCameraGroup, kSharpness, 1).toInt() == index) {
        return;
    }
    d->setValue(kCameraGroup, kSharpness, index);
    emit cameraListModel()->cameraSharpnessChanged_toui(index);
    emit currentCameraSharpnessChanged(index);
}

int KivoSettingsModel::cameraSharpness() const {
    Q_D(const KivoSettingsModel);
    return d->value(kCameraGroup, kSharpness, 1).toInt();
}

void KivoSettingsModel::setCurrentCameraSharpness_fromui(int index) {
    Q_D(KivoSettingsModel);
    const QSignalBlocker blocker(d);
    setCameraSharpness(index);
}

bool KivoSettingsModel::isCameraMirrorEnabled() const {
    Q_D(const KivoSettingsModel);
    return d->value(kCameraGroup, kVideoMirrorMode, true).toBool();
}

bool KivoSettingsModel::isCameraFillEnabled() const {
    Q_D(const KivoSettingsModel);
    return d->value(kCameraGroup, kVideoFillMode, true).toBool();
}

void KivoSettingsModel::enableVideoMirror_fromui(bool enabled) {
    Q_D(KivoSettingsModel);
    HALLA_LINE(kTag, "%s", trueFalse(enabled));
    const QSignalBlocker blocker(d);
    // As with sharpness, choosing the default for the first time still counts as a change.
    // Mirroring is on by default, so a first true is stored and announced.
    if (d->contains(kCameraGroup, kVideoMirrorMode) && isCameraMirrorEnabled() == enabled)
        return;
    d->setValue(kCameraGroup, kVideoMirrorMode, enabled);
    emit cameraListModel()->videoMirrorEnableChanged_toui(enabled);
    emit currentCameraMirrorChanged(enabled);
}

void KivoSettingsModel::enableVideoFill_fromui(bool enabled) {
    Q_D(KivoSettingsModel);
    HALLA_LINE(kTag, "%s", trueFalse(enabled));
    const QSignalBlocker blocker(d);
    if (d->contains(kCameraGroup, kVideoFillMode) && isCameraFillEnabled() == enabled)
        return;
    d->setValue(kCameraGroup, kVideoFillMode, enabled);
    emit cameraListModel()->cameraFillModeChanged_toui(enabled);
    emit currentCameraFillModeChanged(enabled);
}

// Stores and announces on every call without comparing, so true does not tell whether anything
// changed.
bool KivoSettingsModel::syncCameraPushMirror(bool enabled) {
    Q_D(KivoSettingsModel);
    d->setValue(kCameraGroup, kSyncCameraPushMirror, enabled);
    HALLA_LINE(kTag, "enabled:%s", trueFalse(enabled));
    emit cameraPushMirrorChanged(enabled);
    return true;
}

bool KivoSettingsModel::isSyncCameraPushMirror() {
    Q_D(KivoSettingsModel);
    return d->value(kCameraGroup, kSyncCameraPushMirror, false).toBool();
}

// The camera id is appended to the key, giving each id its own entry; an empty result means no
// alias text is stored.
QString KivoSettingsModel::cameraAlias(const QString& id) const {
    Q_D(const KivoSettingsModel);
    return d->value(kCameraGroup, kAlias + id, QString()).toString();
}

void KivoSettingsModel::setCameraAlias(const QString& id, const QString& alias) {
    Q_D(KivoSettingsModel);
    d->setValue(kCameraGroup, kAlias + id, alias);
}

// The stored size is returned only if both sides are above 0 and within the limit. A stored
// 1280x720 comes back as it is, 2560x1440 gives 1920x1080, and an entry that cannot be read as a
// size also gives the maximum, because its sides are then -1.
QSize KivoSettingsModel::cameraCaptureResolution(const QString& id) {
    Q_D(KivoSettingsModel);
    QSize size = kMaxCaptureResolution;
    const QString key = kCaptureResolution + id;
    if (d->contains(kCameraGroup, key)) {
        size = d->value(kCameraGroup, key, kMaxCaptureResolution).toSize();
        HALLA_LINE(kTag, "%s default capture resolution: %d * %d", id.toUtf8().constData(),
                   size.width(), size.height());
    }
    if (size.width() <= 0 || size.height() <= 0 || size.width() > kMaxCaptureResolution.width() ||
        size.height() > kMaxCaptureResolution.height()) {
        return kMaxCaptureResolution;
    }
    HALLA_LINE(kTag, "%s final capture resolution: %d * %d", id.toUtf8().constData(), size.width(),
               size.height());
    return size;
}

void KivoSettingsModel::setCameraCaptureResolution(const QString& id, QSize size) {
    Q_D(KivoSettingsModel);
    d->setValue(kCameraGroup, kCaptureResolution + id, size);
}

// The camera list goes back to the common one whatever the id, which only appears in the log.
void KivoSettingsModelPrivate::updateCameraSharpness(const QString& id) {
    HALLA_LINE(kTag, "id:%s", id.toUtf8().constData());
    m_cameraSharpnessLevels = m_sharpnessLevels;
}

void KivoSettingsModelPrivate::initVirtualStreamManager() {
    Q_Q(KivoSettingsModel);
    HALLA_LINE(kTag, "entry");
    // Without a settings manager the AGC step is skipped, and the preview is still updated.
    if (auto* settings = context_helper::globalInstance<ITSettingsMgr>())
        settings->enableAGC(q->microphoneAGCAction()->isChecked());
    updatePreviewPlayParams();
}

void KivoSettingsModelPrivate::unitVirtualStreamManager() {
    HALLA_LINE(kTag, "entry");
}

QSharedPointer<KivoVideoSourceModel> KivoSettingsModelPrivate::videoPlayerSource() {
    if (m_videoPlayerSource == nullptr) {
        const QString name = QStringLiteral("self_preview");
        auto* source = new KivoTovrinSourceModel(name, name);
        // State and icon are set before the source is stored, so no caller gets it half prepared.
        // The shared pointer then owns it, and later calls return the same source.
        source->setSourceState(KivoVideoSourceModel::kSourceStateInitial);
        source->setBackgroundIconName(QString::fromLatin1(Theme::Icon::kCameraDisabledSettings));
        m_videoPlayerSource.reset(source);
    }
    return m_videoPlayerSource;
}
