// The check actions of the system sound, the watermark and the danmaku.
#include <QAction>
#include <QSignalBlocker>

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "interfaces/services/stream/it_stream_service.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_model_p.h"

namespace {

constexpr char kTag[] = "Settings";

const char* trueFalse(bool value) {
    return value ? "true" : "false";
}

// The action has to be checkable before a checked state takes effect. No slot is connected yet, so
// setting the initial state stores nothing. The action has no parent; the private part's
// destructor releases it.
QAction* makeCheckAction(bool checked) {
    auto* action = new QAction(nullptr);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

// With toggled held back, the handlers below do not run again for a state the model sets itself.
// The blocker restores the earlier blocking state, so it may sit inside another one.
void setCheckedQuietly(QAction* action, bool checked) {
    const QSignalBlocker blocker(action);
    action->setChecked(checked);
}

}  // namespace

void KivoSettingsModelPrivate::storeSwitch(QAction* action,
                                           const QString& group,
                                           bool enabled,
                                           const char* logLine,
                                           const char* function) {
    // Does nothing after a toggle, when the action already has this state; it matters for calls
    // through enableSwitch().
    setCheckedQuietly(action, enabled);
    setValue(group, kOpen, enabled);
    // `function` is the public method to be named in the log, since __func__ would name this
    // helper for both switches.
    Log::writeLine(kTag, function, logLine, trueFalse(enabled));
}

QAction* KivoSettingsModel::systemSoundAction() {
    Q_D(KivoSettingsModel);
    if (d->m_systemSoundAction == nullptr) {
        // Mixing is off at the start of every run, whatever the file holds.
        d->m_systemSoundAction = makeCheckAction(false);
        // Connected after the initial state is set. A user's toggle runs through
        // enableSystemSound(), so both ways of switching reach the stream service and the file.
        QObject::connect(d->m_systemSoundAction, &QAction::toggled, this, [this](bool checked) {
            const QSignalBlocker blocker(d_ptr->m_systemSoundAction);
            enableSystemSound(checked);
        });
    }
    return d->m_systemSoundAction;
}

bool KivoSettingsModel::enableSystemSound(bool enable) {
    Q_D(KivoSettingsModel);
    // There is no comparison with the old state, because after a toggle the action already holds
    // the new one and the service must still be told.
    setCheckedQuietly(systemSoundAction(), enable);
    if (auto* stream = context_helper::servicesInstance<ITStreamService>())
        stream->enableMixSystemPlayout(enable);
    // Stored even when there is no stream service; in that case the action and the file change and
    // nothing is mixed.
    d->setValue(kMicrophoneGroup, kEnableSystemSound, enable);
    HALLA_LINE(kTag, "set default mix system sound %s", trueFalse(enable));
    return true;
}

bool KivoSettingsModel::isSystemSoundEnabled() {
    // Makes the action on the first call, which is why the method is not const.
    return systemSoundAction()->isChecked();
}

// The watermark and danmaku switches: stored under their group's "open".
// A toggle of the action itself has already changed its state, so it is
// stored without the comparison that refuses an unchanged state.
QAction* KivoSettingsModelPrivate::switchAction(QAction** slot,
                                                const QString& group,
                                                const char* logLine,
                                                const char* function) {
    // The slot is the address of the member that keeps the action, so one method can serve several
    // switches. Later calls return the same action and do not read the file again.
    if (*slot == nullptr) {
        QAction* action = makeCheckAction(value(group, kOpen, true).toBool());
        *slot = action;
        // The lambda copies the group but keeps just the pointers to the log line and function
        // name, so both texts must live as long as the action. The static arrays below do.
        QObject::connect(action, &QAction::toggled, this, [=](bool checked) {
            storeSwitch(action, group, checked, logLine, function);
        });
    }
    return *slot;
}

bool KivoSettingsModelPrivate::enableSwitch(QAction* action,
                                            const QString& group,
                                            bool enabled,
                                            const char* logLine,
                                            const char* function) {
    // On a fresh file the switch starts as on, so enabling it returns false and the key stays
    // missing; disabling it stores false and returns true.
    if (action->isChecked() == enabled)
        return false;
    storeSwitch(action, group, enabled, logLine, function);
    return true;
}

namespace {
constexpr char kWatermarkLine[] = "set default enable watermark %s";
constexpr char kDanmakuLine[] = "set default enable danmaku %s";
// Spelled out because a toggle reaches storeSwitch() without passing through the public method,
// and both ways shall log the same name.
constexpr char kWatermarkFunction[] = "bool KivoSettingsModel::enableWatermark(bool)";
constexpr char kDanmakuFunction[] = "bool KivoSettingsModel::enableDanmaku(bool)";
}  // namespace

QAction* KivoSettingsModel::watermarkAction() {
    Q_D(KivoSettingsModel);
    return d->switchAction(&d->m_watermarkAction, kWatermarkGroup, kWatermarkLine,
                           kWatermarkFunction);
}

bool KivoSettingsModel::enableWatermark(bool enable) {
    Q_D(KivoSettingsModel);
    return d->enableSwitch(watermarkAction(), kWatermarkGroup, enable, kWatermarkLine,
                           kWatermarkFunction);
}

bool KivoSettingsModel::isWatermarkEnabled() {
    return watermarkAction()->isChecked();
}

QAction* KivoSettingsModel::danmakuAction() {
    Q_D(KivoSettingsModel);
    return d->switchAction(&d->m_danmakuAction, kDanmakuGroup, kDanmakuLine, kDanmakuFunction);
}

bool KivoSettingsModel::enableDanmaku(bool enable) {
    Q_D(KivoSettingsModel);
    return d->enableSwitch(danmakuAction(), kDanmakuGroup, enable, kDanmakuLine,
                           kDanmakuFunction);
}

bool KivoSettingsModel::isDanmakuEnabled() {
    return danmakuAction()->isChecked();
}
