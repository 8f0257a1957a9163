// One camera, microphone or speaker entry, and the list model through which
// the settings model and its pages exchange rows and device states.
#pragma once

#include <QString>
#include <QStringListModel>

#include "common/wordings/kivo_wordings.h"

// A default-constructed entry is the default entry (the system's device).
struct KivoDeviceModel {
    int order = 0;  // sort key: 0 for the default entry, else first-seen order
    QString name = KivoWordings::m_default_device;
    QString id;
    unsigned int state = 1;  // 0 present, any other value removed
};

// Every view of one list shows the same chosen row: the row the settings
// model last announced through updateIndex_toUI, which a view attached
// later selects at once.
class KivoDeviceStringListModel : public QStringListModel {
    Q_OBJECT
  public:
    explicit KivoDeviceStringListModel(QObject* parent = nullptr) : QStringListModel(parent) {
        followAnnouncedRow();
    }
    explicit KivoDeviceStringListModel(const QStringList& rows, QObject* parent = nullptr)
        : QStringListModel(rows, parent) {
        followAnnouncedRow();
    }

    // The chosen row; -1 before any was announced or when none is.
    int chosenRow() const { return m_chosenRow; }

    // Replaces the rows. The views start on their first row again while
    // this runs, which is no user's choice: rowsChanging() tells it apart.
    void setRows(const QStringList& rows) {
        m_rowsChanging = true;
        setStringList(rows);
        m_rowsChanging = false;
    }
    bool rowsChanging() const { return m_rowsChanging; }

  signals:
    void selectedIndexChanged_fromUI(int index);
    void updateIndex_toUI(int index);
    void enableMicrophoneAGC_fromui(bool enabled);
    void microphoneAGCEnableStateChanged_toui(bool enabled);
    void currentMicrophoneVolumeChanged_toui(int volume);
    void microphoneVolumeWave_toui(int level);
    void videoMirrorEnableChanged_toui(bool enabled);
    void cameraFillModeChanged_toui(bool enabled);
    void cameraSharpnessChanged_toui(int index);
    void currentSpeakerVolumeChanged_toui(int volume);
    void speakerVolumeWave_toui(int level);

  private:
    // Connected first, so the row is known before any view hears of it.
    void followAnnouncedRow() {
        connect(this, &KivoDeviceStringListModel::updateIndex_toUI, this,
                [this](int row) { m_chosenRow = row; });
    }

    int m_chosenRow = -1;
    bool m_rowsChanging = false;
};
