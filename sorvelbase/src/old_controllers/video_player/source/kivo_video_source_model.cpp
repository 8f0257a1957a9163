/*
 * Stores what a video tile shows and signals part of the changes. Producers write through
 * updateFrame, setResolution and updateSoundLevel; readers fetch the values later, since a new
 * frame or sound level sends no signal of its own. The state sits in the private object, which
 * also combines reports from tiles, by player ID, into two answers: whether all show the source
 * small, and whether one is on screen. Both are true while no tile has reported, and their signals
 * come from comparing the answer before and after a map change.
 */
#include "old_controllers/video_player/source/kivo_video_source_model.h"

#include "common/log/preformatted_line.h"
#include "old_controllers/video_player/source/kivo_video_source_model_p.h"

namespace {

constexpr char kTag[] = "VideoSource";

const char* boolText(bool value) {
    return value ? "true" : "false";
}

}  // namespace

// The model is both QObject parent and scoped-pointer owner. The scoped pointer deletes this
// object first, which takes it off the parent's child list, so it is not deleted twice.
KivoVideoSourceModelPrivate::KivoVideoSourceModelPrivate(KivoVideoSourceModel* model)
    : QObject(model), q_ptr(model), closeAction(new QAction(this)) {}

// One flag that is not small makes the answer false; an empty map gives true.
bool KivoVideoSourceModelPrivate::IsAllSmallRenderZone() const {
    for (bool small : smallRenderZones) {
        if (!small)
            return false;
    }
    return true;
}

// The first flag is announced even when the answer stays the same, because an empty map already
// counts as all small. Example: tile 1 reports small, true is emitted; tile 2 reports not small,
// false is emitted; tile 3 reports not small, nothing is emitted.
void KivoVideoSourceModelPrivate::addPlayerSmallRenderZoneFlag(quint64 playerId, bool small) {
    const bool wasEmpty = smallRenderZones.isEmpty();
    const bool before = IsAllSmallRenderZone();
    smallRenderZones.insert(playerId, small);
    const bool after = IsAllSmallRenderZone();
    if (before == after && !wasEmpty)
        return;
    HALLA_LINE(kTag, "!!!!!! playerId: %llu small flag is change from %s to %s",
               static_cast<unsigned long long>(playerId), boolText(before), boolText(after));
    emit q_ptr->isAllPlayerInSmallViewChanged(after);
}

// Taking away the last flag that is not small turns the answer to true, even if the map is then
// empty. An unknown player changes nothing.
void KivoVideoSourceModelPrivate::removePlayerSmallRenderZoneFlag(quint64 playerId) {
    if (!smallRenderZones.contains(playerId))
        return;
    const bool before = IsAllSmallRenderZone();
    smallRenderZones.remove(playerId);
    const bool after = IsAllSmallRenderZone();
    if (before == after)
        return;
    HALLA_LINE(kTag, "!!!!!! playerId: %llu small flag is change from %d to %d",
               static_cast<unsigned long long>(playerId), before ? 1 : 0, after ? 1 : 0);
    emit q_ptr->isAllPlayerInSmallViewChanged(after);
}

// Before the first report the source counts as on screen, so a first report of true emits nothing
// and a first report of false emits onScreenChanged(false).
void KivoVideoSourceModelPrivate::setPlayerOnScreen(quint64 playerId, bool onScreen) {
    const bool before = q_ptr->isOnScreen();
    onScreenPlayers.insert(playerId, onScreen);
    if (q_ptr->isOnScreen() != before)
        emit q_ptr->onScreenChanged(!before);
}

// Removing the last tile empties the map, which counts as on screen again: if that tile was off
// screen, onScreenChanged(true) is emitted.
void KivoVideoSourceModelPrivate::removePlayerOnScreen(quint64 playerId) {
    const bool before = q_ptr->isOnScreen();
    onScreenPlayers.remove(playerId);
    if (q_ptr->isOnScreen() != before)
        emit q_ptr->onScreenChanged(!before);
}

KivoVideoSourceModel::KivoVideoSourceModel(QObject* parent, bool closeable)
    : QObject(parent), d_ptr(new KivoVideoSourceModelPrivate(this)) {
    d_ptr->closeable = closeable;
}

// Defined here because the scoped pointer needs the complete private type to delete it, and the
// public header has just a forward declaration.
KivoVideoSourceModel::~KivoVideoSourceModel() = default;

void KivoVideoSourceModel::init(const QString& id, const QString& name, const QString& description) {
    d_ptr->id = id;
    d_ptr->name = name;
    d_ptr->description = description;
    d_ptr->closeAction->setData(id);
}

const QString& KivoVideoSourceModel::id() const {
    return d_ptr->id;
}

const QString& KivoVideoSourceModel::name() const {
    return d_ptr->name;
}

const QString& KivoVideoSourceModel::description() const {
    return d_ptr->description;
}

// Unlike init, which writes the description silently, this tells listeners and then the subclass
// hook. An equal text does neither.
void KivoVideoSourceModel::setDescription(const QString& description) {
    if (d_ptr->description == description)
        return;
    d_ptr->description = description;
    emit d_ptr->descriptionChanged_p(description);
    onDescriptionChanged(description);
}

bool KivoVideoSourceModel::isValid() const {
    return type() != 0 && !d_ptr->id.isEmpty();
}

void KivoVideoSourceModel::setSourceState(SourceState state) {
    d_ptr->sourceState = state;
}

KivoVideoSourceModel::SourceState KivoVideoSourceModel::sourceState() const {
    return d_ptr->sourceState;
}

void KivoVideoSourceModel::enableMirror(bool enable) {
    d_ptr->mirror = enable;
}

bool KivoVideoSourceModel::isMirrorEnabled() const {
    return d_ptr->mirror;
}

void KivoVideoSourceModel::setWeight(qint64 weight) {
    d_ptr->weight = weight;
}

qint64 KivoVideoSourceModel::weight() const {
    return d_ptr->weight;
}

void KivoVideoSourceModel::setAudioOnly(bool audioOnly) {
    HALLA_LINE(kTag, "audio only:%s", boolText(audioOnly));
    d_ptr->audioOnly = audioOnly;
}

bool KivoVideoSourceModel::isAudioOnly() const {
    return d_ptr->audioOnly;
}

void KivoVideoSourceModel::setCloseable(bool closeable) {
    if (d_ptr->closeable == closeable)
        return;
    d_ptr->closeable = closeable;
    emit d_ptr->closeableChanged_p(closeable);
}

// The action exists from construction on; closeable just decides whether it is handed out, so
// switching it off and on gives the same action.
QAction* KivoVideoSourceModel::closeAction() const {
    return d_ptr->closeable ? d_ptr->closeAction : nullptr;
}

// An unknown name gives a null pointer and adds no entry to the map.
QSharedPointer<QAction> KivoVideoSourceModel::action(const QString& name) const {
    return d_ptr->actions.value(name);
}

QSharedPointer<QAction> KivoVideoSourceModel::addAction(const QString& name) {
    // operator[] inserts a null entry for a missing name, and the reference lets the new action be
    // stored straight into it. Without a parent, the action is owned by the shared pointers alone.
    QSharedPointer<QAction>& slot = d_ptr->actions[name];
    if (slot.isNull()) {
        slot.reset(new QAction());
        slot->setObjectName(name);
    }
    return slot;
}

void KivoVideoSourceModel::addAction(const QString& name, QSharedPointer<QAction> action) {
    if (name.isEmpty() || action.isNull())
        return;
    d_ptr->actions.insert(name, action);
}

void KivoVideoSourceModel::removeAction(const QString& name) {
    d_ptr->actions.remove(name);
}

void KivoVideoSourceModel::setChecked(int index, bool checked) {
    d_ptr->checkedMarks.insert(index, checked);
}

bool KivoVideoSourceModel::isChecked(int index) const {
    if (index != -1)
        return d_ptr->checkedMarks.value(index, false);
    for (bool mark : d_ptr->checkedMarks) {
        if (mark)
            return true;
    }
    return false;
}

// A null frame replaces the stored one and sets the quality to 3 but leaves the source state, so
// an error state survives it. A non-null frame returns the state to normal.
void KivoVideoSourceModel::updateFrame(const QImage& frame, quint64 timestamp) {
    if (d_ptr->audioOnly)
        return;
    d_ptr->frame = frame;
    d_ptr->frameTimestamp = static_cast<qint64>(timestamp);
    // The qualified call also avoids a loop: an override of stopPresent may itself come back here
    // with a null frame.
    if (frame.isNull()) {
        // The base stop only: the presented flag stays as it is.
        KivoVideoSourceModel::stopPresent();
        return;
    }
    d_ptr->sourceState = kSourceStateNormal;
}

// False can also come after the outputs were written, when the stored frame is null.
bool KivoVideoSourceModel::currentFrame(QImage& frame, qint64& timestamp, bool) const {
    if (!d_ptr->presented && !d_ptr->keepLastFrame)
        return false;
    frame = d_ptr->frame;
    timestamp = d_ptr->frameTimestamp;
    return !frame.isNull();
}

bool KivoVideoSourceModel::isKeepLastFrame() const {
    return d_ptr->keepLastFrame;
}

// Writes the frame directly rather than through updateFrame, so it is stored on an audio-only
// source too and the source state does not change. A null frame leaves the stored one alone.
void KivoVideoSourceModel::keepLastFrame(bool keep, const QImage& frame) {
    d_ptr->keepLastFrame = keep;
    HALLA_LINE(kTag, "id:%s, is keep:%s, frame is null:%s", qUtf8Printable(d_ptr->id),
               boolText(keep), boolText(frame.isNull()));
    if (!frame.isNull()) {
        d_ptr->frame = frame;
        d_ptr->frameTimestamp = 0;
    }
}

void KivoVideoSourceModel::setPresented(bool presented) {
    HALLA_LINE(kTag, "id:%s, name:%s, present:%s", qUtf8Printable(d_ptr->id),
               qUtf8Printable(d_ptr->name), boolText(presented));
    // Set before the signal, so slots that ask isPresented get the new value.
    d_ptr->presented = presented;
    emit presentStateChanged(presented);
}

bool KivoVideoSourceModel::isPresented() const {
    return d_ptr->presented;
}

bool KivoVideoSourceModel::startPresent() {
    HALLA_LINE(kTag, "id:%s", qUtf8Printable(d_ptr->id));
    d_ptr->quality = 0;
    return false;
}

// Puts the quality back to 3, the value a new source starts with; the presented flag is not
// touched.
bool KivoVideoSourceModel::stopPresent() {
    HALLA_LINE(kTag, "id:%s", qUtf8Printable(d_ptr->id));
    d_ptr->quality = 3;
    return true;
}

// The stored size starts at 16 x 9, so a first call with exactly that size returns false and
// announces nothing. A size such as 640 x 0 is empty and refused. The subclass hook runs before
// the signal.
bool KivoVideoSourceModel::setResolution(const QSize& resolution) {
    if (resolution.isNull() || resolution.isEmpty() || resolution == d_ptr->resolution)
        return false;
    d_ptr->resolution = resolution;
    onResolutionChanged(resolution);
    emit d_ptr->resolutionChanged_p(resolution);
    return true;
}

QSize KivoVideoSourceModel::currentResolution() const {
    return d_ptr->resolution;
}

float KivoVideoSourceModel::currentSoundLevel() const {
    return d_ptr->soundLevel;
}

bool KivoVideoSourceModel::currentSoundLevelAboveThreshold() const {
    return d_ptr->soundLevelAboveThreshold;
}

int KivoVideoSourceModel::currentQuality() const {
    return d_ptr->quality;
}

void KivoVideoSourceModel::setStatString(const QString& text) {
    d_ptr->statString = text;
}

QString KivoVideoSourceModel::currentStatString() const {
    return d_ptr->statString;
}

void KivoVideoSourceModel::setBackgroundIconName(const QString& name) {
    if (d_ptr->backgroundIconName == name)
        return;
    d_ptr->backgroundIconName = name;
    emit d_ptr->backgroundIconChanged_p(name);
}

const QString& KivoVideoSourceModel::backgroundIconName() const {
    return d_ptr->backgroundIconName;
}

bool KivoVideoSourceModel::isAllPlayerInSmallView() const {
    return d_ptr->IsAllSmallRenderZone();
}

bool KivoVideoSourceModel::isOnScreen() const {
    return d_ptr->onScreenPlayers.isEmpty() || d_ptr->onScreenPlayers.values().contains(true);
}

void KivoVideoSourceModel::updateSoundLevel(float soundLevel, bool aboveThreshold) {
    d_ptr->soundLevel = soundLevel;
    d_ptr->soundLevelAboveThreshold = aboveThreshold;
}

// Stores the size without the checks, hook or signal of setResolution. A later setResolution with
// the same size then counts as unchanged.
void KivoVideoSourceModel::updateResolution(QSize resolution) {
    d_ptr->resolution = resolution;
}

void KivoVideoSourceModel::setQuality(int quality) {
    d_ptr->quality = quality;
}
