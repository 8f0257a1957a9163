// The top tool bar, recording, cloud-disk and watermark controllers: each
// forwards to the export layer's controller of its kind. Only the recording
// controller passes anything back to its listeners.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

#include "kivo_halla/kivo_customized_ui.h"

namespace kivo_halla {

class CustomizedTopToolBarControllerImpl : public QObject,
                                           public ISVCustomizedTopToolbarController {
    Q_OBJECT

  public:
    CustomizedTopToolBarControllerImpl();
    void installCallbackCollector(ISVCustomizedTopToolbarCtrlEvent* listener) override;
    void removeCallbackCollector(ISVCustomizedTopToolbarCtrlEvent* listener) override;
    void setHiddenMode(const KivoToolBarHiddenMode& mode) override;

    // 0, or 4000001 without the export controller.
    int showFullScreen(bool on);
    int EnterFullScreen() { return showFullScreen(true); }
    int ExitFullScreen() { return showFullScreen(false); }
    bool isFullScreen();

  public slots:
    void onFullScreenStateChanged(bool fullScreen);

  private:
    QList<ISVCustomizedTopToolbarCtrlEvent*> m_listeners;
};

class CustomizedRecordingControllerImpl : public QObject,
                                          public ISVCustomizedRecordingController {
    Q_OBJECT

  public:
    CustomizedRecordingControllerImpl();
    void installCallbackCollector(ISVCustomizedRecordCtrlEvent* listener) override;
    void removeCallbackCollector(ISVCustomizedRecordCtrlEvent* listener) override;
    void setStorageLocation(const char* path) override;
    const char* getStorageLocation() override;
    void startRecord() override;
    void stopRecord() override;
    int getRecordStatus() override;

  public slots:
    void onRecordError(int error);
    void onRecordStateChanged(int state);

  private:
    QList<ISVCustomizedRecordCtrlEvent*> m_listeners;
    QByteArray m_storageLocation;
};

class CustomizedDiskControllerImpl : public QObject, public ISVCustomizedDiskController {
    Q_OBJECT

  public:
    void installCallbackCollector(ISVCustomizedDiskCtrlEvent* listener) override;
    void removeCallbackCollector(ISVCustomizedDiskCtrlEvent* listener) override;
    void setButtonVisible(const DiskButton& button, bool visible) override;
    void enableCompanyFiles(bool enable) override;

  private:
    QList<ISVCustomizedDiskCtrlEvent*> m_listeners;
};

class CustomizedWatermarkControllerImpl : public QObject, public ISVCustomizedWatermarkController {
    Q_OBJECT

  public:
    void installCallbackCollector(ISVCustomizedWatermarkCtrlEvent* listener) override;
    void removeCallbackCollector(ISVCustomizedWatermarkCtrlEvent* listener) override;
    void setWatermark(const KString& text) override;

  private:
    QList<ISVCustomizedWatermarkCtrlEvent*> m_listeners;
};

}  // namespace kivo_halla
