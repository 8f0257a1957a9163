// Test doubles of the neighbours recording reads by interface ID: the
// screen-capture service ("Sorvel.ITScreenCaptureService", services context)
// and the screen-share manager ("Sorvel.ITShareScreenMgr", in-meeting
// context); and of the recording manager ("Sorvel.ITRecordMgr", in-meeting
// context) for the recording controls. Each records its calls as short texts in order and emits its
// component's signals with the exact signatures recording connects to.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include "interfaces/managers/it_record_mgr.h"
#include "interfaces/managers/it_share_screen_mgr.h"
#include "interfaces/services/screen_capture/it_screen_capture_service.h"

namespace sorvel_test {

class FakeScreenCaptureService : public QObject, public ITScreenCaptureService {
    Q_OBJECT
    Q_INTERFACES(ITScreenCaptureService)

  public:
    bool isScreenCapture() const override { return capturing; }
    QVector<QVariantMap> enumScreenList() override { return screens; }
    // "window:<id>"; answers acceptWindow.
    bool setScreenCaptureWindow(WId windowId) override;
    // The rectangle of `rects` for the window; false when it has none.
    bool windowRect(WId windowId, QRect& rect) override;
    // Not used by recording: answer empty and record nothing.
    QVector<QVariantMap> enumThumbnailWindowList() override { return {}; }
    bool unRegisterThumbnailWindow(int) override { return false; }
    void connectThumbnailStatusChange() override {}
    void disconnectThumbnailStatusChange() override {}
    bool showSourceThumbnailWindow(WId, int) override { return false; }
    bool registerThumbnailWindow(WId) override { return false; }
    bool isEnableScreenShare(WId) override { return false; }
    void setThumbnailWindowFindWindowsAsync(bool) override {}
    void clearAllExcludedWindow() override {}
    void setExcludedWindow(WId, bool) override {}
    void setCoverExcludedWindow(WId, bool) override {}
    void setScreenCaptureRect(QRect) override {}
    void setScreenCaptureScreen(unsigned int) override {}
    bool setScreenCaptureWindowMode(KivoScreenCaptureWindowMode) override { return false; }
    void setScreenCaptureClickedAnimation(bool) override {}
    TCustomVideoFrameSharedPtr getcurrentFrame() override { return {}; }
    // "blackBar:<on>", "fps:<n>", "ready:<on>", "start:<fps>" (capturing
    // from then on), "stop".
    void setScreenCaptureBlackBar(bool enable) override;
    void setScreenCaptureOutputSize(QSize) override {}
    void setScreenCaptureFps(int fps) override;
    void setCaptureReady(bool ready) override;
    void startScreenCapture(int fps) override;
    void stopScreenCapture() override;

    // Emits videoFrameReady from a thread of its own, as the capture
    // library does, and waits for that thread's end.
    void emitFrameFromWorker(TCustomVideoFrameSharedPtr frame);

    QStringList calls;
    bool capturing = false;
    bool acceptWindow = true;
    QHash<WId, QRect> rects;
    QVector<QVariantMap> screens;

  signals:
    void videoFrameReady(TCustomVideoFrameSharedPtr frame);
};

class FakeShareScreenMgr : public QObject, public ITShareScreenMgr {
    Q_OBJECT
    Q_INTERFACES(ITShareScreenMgr)

  public:
    bool isSharingScreen() const override { return sharing; }
    void startScreenShare() override { ++starts; }
    KIVO::STRATA::KivoVideoConfig getPlayParam() const override { return playParam; }
    // The current share is what update() was last given; closing asks
    // nobody and answers `sharing`.
    bool closeSharingModel(TShareModelSharedPointer share) override {
        closed << share;
        return sharing;
    }
    bool isCurrentMemberSharingScreen() const override { return sharing && own; }
    TShareModelSharedPointer getShareModel() const override { return current; }
    bool update(TShareModelSharedPointer share) override {
        current = share;
        return share.isNull();
    }
    QSharedPointer<KivoVideoSourceModel> videoSource() override { return source; }

    bool sharing = false;
    bool own = false;
    TShareModelSharedPointer current;
    QList<TShareModelSharedPointer> closed;
    QSharedPointer<KivoVideoSourceModel> source;
    int starts = 0;
    KIVO::STRATA::KivoVideoConfig playParam{KIVO::STRATA::KivoVideoPreset360P};

  signals:
    void playParamChanged();
    void stopScreenShare();
    void mainWindowVisibleRequest(bool visible);
};

// Answers the state it was given; setState also emits the change. Starts
// (with their windows) and stops are counted.
class FakeRecordMgr : public QObject, public ITRecordMgr {
    Q_OBJECT
    Q_INTERFACES(ITRecordMgr)

  public:
    void startRecord(QWidget* window) override { startWindows << window; }
    void stopRecord() override { ++stops; }
    void updateRecordWindow(QWidget*) override {}
    ITRecordMgr::RecordState state() const override { return recordState; }
    QString currentSavePath() const override { return QString(); }
    void setState(ITRecordMgr::RecordState state) {
        recordState = state;
        emit recordStateChanged(state);
    }
    ITRecordMgr::RecordState recordState = kRecordStateIdle;
    QList<QWidget*> startWindows;
    int stops = 0;

  signals:
    void recordStateChanged(ITRecordMgr::RecordState state);
};

// Notes the folders the desktop is asked to open, in place of opening them:
//   QDesktopServices::setUrlHandler("file", &spy, "open");
class FolderSpy : public QObject {
    Q_OBJECT
  public slots:
    void open(const QUrl& url) { opened << url; }

  public:
    QList<QUrl> opened;
};

}  // namespace sorvel_test
