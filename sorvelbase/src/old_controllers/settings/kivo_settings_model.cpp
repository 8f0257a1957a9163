// Construction, the file as a whole and its storage pattern.
#include "old_controllers/settings/kivo_settings_model.h"

#include <QAction>
#include <QSettings>
#include <QStringListModel>

#include "common/log/preformatted_line.h"
#include "old_controllers/settings/kivo_settings_model_p.h"

namespace {

constexpr char kTag[] = "Settings";

// Called after NoError has been ruled out, so the two failures of QSettings are the whole choice
// here.
const char* statusText(QSettings::Status status) {
    return status == QSettings::AccessError ? "access error" : "format error";
}

}  // namespace

// The private part is a child of the model and is also deleted by the model's destructor. That is
// no double deletion, because a deleted child leaves its parent's list.
KivoSettingsModelPrivate::KivoSettingsModelPrivate(KivoSettingsModel* q) : QObject(q), q_ptr(q) {}

KivoSettingsModelPrivate::~KivoSettingsModelPrivate() {
    if (m_settings != nullptr) {
        // Pending writes go out before the check, so a write that fails at shutdown is still
        // logged. m_settings is a child of this object and is alive until the QObject base is
        // destroyed.
        m_settings->sync();
        checkStatus("sync");
    }
    // The check actions are made without a parent, so nothing else would release them. The two
    // test actions are missing here because the model is their parent.
    for (QAction* action :
         {m_systemSoundAction, m_watermarkAction, m_danmakuAction, m_screenAutoDetectAction,
          m_disableCameraEnterRoomAction, m_microphoneEnableAction, m_microphoneAGCAction,
          m_autoMutedEnterRoomAction, m_speakerEnableAction}) {
        // An action is made when it is first asked for, so one that nobody used is still null.
        if (action != nullptr)
            action->deleteLater();
    }
}

void KivoSettingsModelPrivate::init(const QString& name, const QVariantMap& config) {
    Q_Q(KivoSettingsModel);
    // The name serves as organisation and application, so "abc" gives abc/abc.ini below the
    // registered path.
    m_settings = new QSettings(QSettings::IniFormat, QSettings::UserScope, name, name, this);
    HALLA_LINE(kTag, "settings's path is %s", m_settings->fileName().toUtf8().constData());
    checkStatus("open");
    parseParams(config);
    if (m_sharpnessModel == nullptr) {
        QStringList rows;
        // A level with first "HD" and a height of 720 gives the row "HD(720P)". Rows follow the
        // order of m_sharpnessLevels, so a row number is also an index into it.
        for (const KivoSharpnessLevel& level : m_sharpnessLevels)
            rows << QStringLiteral("%1(%2P)").arg(level.first).arg(level.second.height());
        // Owned by the model q and not by this private part, as is the record format list below.
        m_sharpnessModel = new QStringListModel(rows, q);
    }
    if (m_recordFormatModel == nullptr)
        m_recordFormatModel = new QStringListModel({"mp4", "flv"}, q);
}

QStringListModel* KivoSettingsModelPrivate::videoQualityListModel() {
    // Asked for on every call, so calling this method again is what brings changed names into an
    // existing list. The number of rows stays as the first call made it: surplus names are dropped
    // and surplus rows keep their old text.
    const QStringList names = qualityLevelNames();
    if (m_videoQualityListModel == nullptr) {
        m_videoQualityListModel = new QStringListModel(names, q_func());
        return m_videoQualityListModel;
    }
    // Renamed in place: a reset would move the rows of the lists showing
    // the model, and a moved row is taken for the user's choice.
    for (int row = 0; row < names.size() && row < m_videoQualityListModel->rowCount(); ++row)
        m_videoQualityListModel->setData(m_videoQualityListModel->index(row), names.at(row));
    return m_videoQualityListModel;
}

// QSettings keeps a failure status for good, so only the first is reported.
void KivoSettingsModelPrivate::checkStatus(const char* moment) const {
    // m_settings must exist before this is called, which is why init() creates it first.
    const QSettings::Status status = m_settings->status();
    if (status != QSettings::NoError && !m_statusWarned) {
        m_statusWarned = true;
        HALLA_WARN_LINE(kTag, "settings file %s failed after %s: %s",
                        m_settings->fileName().toUtf8().constData(), moment, statusText(status));
    }
}

QVariant KivoSettingsModelPrivate::value(const QString& group,
                                         const QString& key,
                                         const QVariant& fallback) const {
    // Groups nest in QSettings, so every beginGroup() needs its endGroup(). Without it the next
    // access to group "b" would look under "a/b". The same holds for contains() and setValue().
    m_settings->beginGroup(group);
    const QVariant result = m_settings->value(key, fallback);
    m_settings->endGroup();
    return result;
}

bool KivoSettingsModelPrivate::contains(const QString& group, const QString& key) const {
    m_settings->beginGroup(group);
    const bool result = m_settings->contains(key);
    m_settings->endGroup();
    return result;
}

void KivoSettingsModelPrivate::setValue(const QString& group,
                                        const QString& key,
                                        const QVariant& value) {
    m_settings->beginGroup(group);
    // QSettings takes the value into memory and writes the file later, so a write failure does not
    // show here but at the next checkStatus() after a sync.
    m_settings->setValue(key, value);
    m_settings->endGroup();
}

bool KivoSettingsModelPrivate::forceSignals() {
    // The former state is returned so that the caller can hand it to blockSignals() afterwards;
    // this method does not restore it.
    const bool blocked = signalsBlocked();
    blockSignals(false);
    return blocked;
}

KivoSettingsModel::KivoSettingsModel(const QString& name, const QVariantMap& config, QObject* parent)
    : QObject(parent), d_ptr(new KivoSettingsModelPrivate(this)) {
    // Run after d_ptr is set and not from the private constructor, so code that reaches the
    // private part through the model finds it in place.
    d_ptr->init(name, config);
}

KivoSettingsModel::~KivoSettingsModel() {
    // Also writes the file for the last time, through the private destructor.
    delete d_ptr;
}

void KivoSettingsModel::clear() {
    Q_D(KivoSettingsModel);
    d->m_settings->clear();
    // Synced at once so that the check below sees whether the file could really be emptied.
    d->m_settings->sync();
    d->checkStatus("clear");
}
