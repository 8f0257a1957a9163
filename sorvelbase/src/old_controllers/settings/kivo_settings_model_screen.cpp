// Screen mode and UI language choices.
#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>
#include <QStringListModel>

#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_model_p.h"
#include "platform/widget_toolkit/kivo_system_info.h"

namespace {

// Builds the one-screen and two-screen rows offered to the page, keeps the chosen screen mode, and
// stores the auto-detect switch, the primary window name and the UI language. A refresh request
// collects screen names, turns them into rows and hands them to setScreenNames, which also picks
// the mode again. The mode lives only in memory here, while auto-detect and language go through
// the stored settings. List models and the auto-detect action are created on first use and then
// reused.
constexpr char kTag[] = "Settings";

const char* trueFalse(bool value) {
    return value ? "true" : "false";
}

}  // namespace

// The primary screen goes in first, so it names the single-screen row and comes first in the
// double one. With screens A and B and B as primary, the rows pair "single" with B and "double"
// with B / A.
void KivoSettingsModel::onUpdateScreenNamesRequest() {
    HALLA_LINE(kTag, "entry");
    QStringList names;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr)
        names << primary->name();
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int position = 0; position < screens.size(); ++position) {
        const QScreen* screen = screens.at(position);
        if (screen == nullptr) {
            HALLA_WARN_LINE(kTag, "screen is nullptr");
            continue;
        }
        if (screen == primary)
            continue;
        names << screen->name();
        // Only names 0 and 1 are used below, so there is no point in looking much further.
        if (position >= 2)
            break;
    }
    // With no screen at all there is no name to offer, so no mode either.
    QStringList rows;
    if (!names.isEmpty())
        rows << QStringLiteral("%1(%2)").arg(KivoWordings::m_screen_single).arg(names.at(0));
    if (names.size() >= 2) {
        rows << QStringLiteral("%1(%2 / %3)")
                    .arg(KivoWordings::m_screen_double)
                    .arg(names.at(0))
                    .arg(names.at(1));
    }
    setScreenNames(rows);
    HALLA_LINE(kTag, "exit");
}

// Each refresh chooses the mode afresh and so replaces a choice made on the page: two rows with
// auto-detect on give mode 1, anything else gives mode 0.
void KivoSettingsModel::setScreenNames(const QStringList& rows) {
    Q_D(KivoSettingsModel);
    if (d->m_screenListModel == nullptr)
        d->m_screenListModel = new QStringListModel(this);
    d->m_screenListModel->removeRows(0, d->m_screenListModel->rowCount());
    d->m_screenListModel->setStringList(rows);
    const bool twoScreens = isScreenAutoDetected() && rows.size() > 1;
    d->m_screenMode = twoScreens ? 1 : 0;
    emit d->screenListChanged_toui(d->m_screenListModel, d->m_screenMode);
}

bool KivoSettingsModel::isScreenAutoDetected() {
    return screenAutoDetectAction()->isChecked();
}

// Mode 1 alone is not enough: the list must also hold its second row. Before the first refresh
// there is no list and the answer is false.
bool KivoSettingsModel::isMultiScreenSelected() const {
    Q_D(const KivoSettingsModel);
    return d->m_screenListModel != nullptr && d->m_screenListModel->rowCount() >= 2 &&
           d->m_screenMode == 1;
}

QAction* KivoSettingsModel::screenAutoDetectAction() {
    Q_D(KivoSettingsModel);
    if (d->m_screenAutoDetectAction == nullptr) {
        d->m_screenAutoDetectAction = new QAction(nullptr);
        d->m_screenAutoDetectAction->setCheckable(true);
        // Loaded before the action is handed out, so no listener hears this first setting; with
        // nothing stored, auto-detect is on.
        d->m_screenAutoDetectAction->setChecked(
            d->value(kScreenGroup, kEnableAutoDetect, true).toBool());
    }
    return d->m_screenAutoDetectAction;
}

// Returns true only for a real change. The screen mode is left alone and follows the new switch at
// the next setScreenNames.
bool KivoSettingsModel::enableScreenAutoDetect(bool enable) {
    Q_D(KivoSettingsModel);
    QAction* action = screenAutoDetectAction();
    if (action->isChecked() == enable)
        return false;
    action->setChecked(enable);
    d->setValue(kScreenGroup, kEnableAutoDetect, enable);
    HALLA_LINE(kTag, "%s", trueFalse(enable));
    return true;
}

void KivoSettingsModelPrivate::screenModeSelChanged_fromui(int index) {
    m_screenMode = index;
}

void KivoSettingsModelPrivate::enableScreenAutoDetect_fromui(bool checked) {
    Q_Q(KivoSettingsModel);
    // The change came from the page, so the action's own signals are muted while it is updated;
    // the value is still stored.
    const QSignalBlocker blocker(q->screenAutoDetectAction());
    q->enableScreenAutoDetect(checked);
}

void KivoSettingsModel::setPrimaryScreenWindowName(const QString& name) {
    Q_D(KivoSettingsModel);
    HALLA_LINE(kTag, "name:%s", name.toUtf8().constData());
    d->setValue(kScreenGroup, kPrimaryWindowName, name);
}

QString KivoSettingsModel::primaryScreenWindowName() const {
    Q_D(const KivoSettingsModel);
    return d->value(kScreenGroup, kPrimaryWindowName, QStringLiteral("0")).toString();
}

void KivoSettingsModel::setCurrentLanguage(Language language) {
    Q_D(KivoSettingsModel);
    d->setValue(kAccessibilityGroup, kLanguage, static_cast<int>(language));
    d->m_languagePendingChanged = true;
}

// A stored choice wins. Without one the system language is mapped afresh on each call and not
// saved, and a language outside the cases gives Simplified Chinese.
KivoSettingsModel::Language KivoSettingsModel::currentLanguage() const {
    Q_D(const KivoSettingsModel);
    if (d->contains(kAccessibilityGroup, kLanguage))
        return static_cast<Language>(d->value(kAccessibilityGroup, kLanguage, 0).toInt());
    switch (KivoSystemInfo::getSystemLanguage()) {
        case 25:
            return kLanguageSimplifiedChinese;
        case KivoSystemInfo::kTraditionalChinese:
            return kLanguageTraditionalChinese;
        case 31:
            return kLanguageEnglish;
        case 59:
            return kLanguageJapanese;
        case 66:
            return kLanguageKorean;
        default:
            return kLanguageSimplifiedChinese;
    }
}

bool KivoSettingsModel::isLanguageIsChinese() const {
    return currentLanguage() == kLanguageSimplifiedChinese;
}

// Wider than isLanguageIsChinese: Traditional Chinese counts here too.
bool KivoSettingsModel::isLinkLanguageIsChinese() const {
    const Language language = currentLanguage();
    return language == kLanguageSimplifiedChinese || language == kLanguageTraditionalChinese;
}

QStringListModel* KivoSettingsModel::languageListModel() {
    Q_D(KivoSettingsModel);
    if (d->m_languageListModel == nullptr) {
        // The wordings are copied into the list once, so later changes to them do not show in this
        // model.
        d->m_languageListModel = new QStringListModel(
            {KivoWordings::m_settings_lang_switch_chinese,
             KivoWordings::m_settings_lang_switch_transcn,
             KivoWordings::m_settings_lang_switch_english,
             KivoWordings::m_settings_lang_switch_japanese,
             KivoWordings::m_settings_lang_switch_korean},
            this);
    }
    return d->m_languageListModel;
}

bool KivoSettingsModel::languagePendingChanged() const {
    return d_func()->m_languagePendingChanged;
}
