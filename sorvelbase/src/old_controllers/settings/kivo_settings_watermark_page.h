// The "watermark" page: a preview of the watermark in use, a button to pick
// a .png or .jpg file and one to go back to the default. This system keeps
// no watermark: the path in use is empty, a picked file is loaded and
// dropped and the default needs no step. Main thread only.
#pragma once

#include <QPixmap>

#include "old_controllers/settings/kivo_settings_page.h"

class QLabel;
class KivoToolButton;

class KivoSettingsWatermarkPage : public KivoSettingsPage {
    Q_OBJECT
  public:
    explicit KivoSettingsWatermarkPage(QWidget* parent);
    ~KivoSettingsWatermarkPage() override;

    void setupUi() override;
    void retranslateUi() override;

    QString watermarkPath() const { return QString(); }
    QPixmap makesureResolution(QPixmap pixmap) const { return pixmap; }
    void saveByDefault() const {}
    // Loads the file (any content, picture or not) and keeps nothing: false.
    bool applyWatermark(const QString& path, bool chosenByUser);

    // Where the next file chooser of any watermark page starts; empty until
    // the first one opens.
    static QString lastImageFolder();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void onEditClicked();
    void onRestoreClicked();

    QLabel* m_preview = nullptr;
    KivoToolButton* m_editButton = nullptr;
    KivoToolButton* m_restoreButton = nullptr;
};
