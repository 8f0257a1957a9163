/*
 * Stores each value through QSettings under a fixed key; enum values go in as integers and come
 * back by a cast, with 0 as the default. The values for a restart work in pairs: the keep method
 * writes and syncs, and the take method reads, removes and syncs, so that a second take finds
 * nothing and gives the defaults.
 */
#include "settings/kivo_settings.h"

namespace {

const char kEnvTypeKey[] = "HallaDemoEnvType";
const char kLinkEnvTypeKey[] = "HallaDemoLinkEnvType";
const char kJoinDraftGroup[] = "HallaDemoJoinDraft";
const char kSignedInKey[] = "HallaDemoSignedInAtRestart";

}  // namespace

KivoSettings* KivoSettings::instance() {
    static KivoSettings* settings = new KivoSettings;
    return settings;
}

KivoSettings::KivoSettings() : QSettings(QStringLiteral("Kivo"), QStringLiteral("HallaDemo")) {}

KivoSettings::EnvType KivoSettings::envType() const {
    return static_cast<EnvType>(value(kEnvTypeKey, 0).toInt());
}

void KivoSettings::setEnvType(EnvType type) {
    setValue(kEnvTypeKey, static_cast<int>(type));
}

KivoSettings::LinkEnvType KivoSettings::linkEnvType() const {
    return static_cast<LinkEnvType>(value(kLinkEnvTypeKey, 0).toInt());
}

void KivoSettings::setLinkEnvType(LinkEnvType type) {
    // A missing key counts as 0 here, so choosing kLinkDomestic on a fresh store neither writes
    // nor emits.
    if (type == linkEnvType())
        return;
    setValue(kLinkEnvTypeKey, static_cast<int>(type));
    emit envTypeChagned(type);
}

void KivoSettings::keepJoinDraft(const JoinDraft& draft) {
    beginGroup(kJoinDraftGroup);
    setValue("roomId", draft.roomId);
    setValue("userName", draft.userName);
    setValue("roomTypeRow", draft.roomTypeRow);
    setValue("role", draft.role);
    endGroup();
    sync();
}

KivoSettings::JoinDraft KivoSettings::takeJoinDraft() {
    JoinDraft draft;
    beginGroup(kJoinDraftGroup);
    draft.roomId = value("roomId").toString();
    draft.userName = value("userName").toString();
    draft.roomTypeRow = value("roomTypeRow", 0).toInt();
    draft.role = value("role", 0).toInt();
    endGroup();
    // childGroups() lists the groups below the current one, so this test must come after
    // endGroup(); inside the group it would not find the draft's own name, and the draft would
    // stay.
    if (childGroups().contains(kJoinDraftGroup)) {
        remove(kJoinDraftGroup);
        sync();
    }
    return draft;
}

void KivoSettings::keepSignedIn() {
    setValue(kSignedInKey, true);
    sync();
}

bool KivoSettings::takeSignedIn() {
    if (!contains(kSignedInKey))
        return false;
    const bool signedIn = value(kSignedInKey).toBool();
    remove(kSignedInKey);
    sync();
    return signedIn;
}
