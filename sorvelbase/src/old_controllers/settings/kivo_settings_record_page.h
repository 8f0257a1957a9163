// The "record" page: what a local recording captures, its file format, the
// folder it is saved in (changed only to a folder proved writable, opened in
// the file browser) and whether that folder opens when a recording ends.
// It keeps no setting: the wiring fills it from the settings model and takes
// the user's changes back there. Main thread only.
#pragma once

#include "old_controllers/settings/kivo_settings_page.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStringListModel;
class KivoToolButton;

class KivoSettingsRecordPage : public KivoSettingsPage {
    Q_OBJECT
  public:
    explicit KivoSettingsRecordPage(QWidget* parent);
    ~KivoSettingsRecordPage() override;

    void setupUi() override;
    void retranslateUi() override;

    // Whether `folder` takes a new file: a uniquely named probe is created
    // and removed, so that no file already there is opened or deleted.
    static bool isWritableFolder(const QString& folder);

  signals:
    void areaIndexChanged(int index);
    void formatIndexChanged(int index);
    void savedPathChanged(QString path);
    void openFolderEnableChanged(bool enabled);

  public slots:
    void setAreaModel(QStringListModel* model);
    void setAreaIndex(int index);
    void setFormatModel(QStringListModel* model);
    void setFormatIndex(int index);
    void setSavePath(QString path);
    void enableOpenFolder(bool enabled);

    void onOpenPathClicked();
    void onChangePathClicked();

  protected:
    // The path is elided again whenever the field's room or font changes
    // (the window's sheet reaches it only once it is placed).
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showSavePath(const QString& path);

    QString m_savePath;
    QLabel* m_areaLabel = nullptr;
    QComboBox* m_areaCombo = nullptr;
    QLabel* m_formatLabel = nullptr;
    QComboBox* m_formatCombo = nullptr;
    QLabel* m_pathLabel = nullptr;
    QLineEdit* m_pathEdit = nullptr;
    KivoToolButton* m_openButton = nullptr;
    KivoToolButton* m_changeButton = nullptr;
    QCheckBox* m_openFolderCheck = nullptr;
};
