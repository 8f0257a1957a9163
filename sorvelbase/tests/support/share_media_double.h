// A recording double of the media share manager: every operation is kept in
// `calls` as a short text ("update:<share ID>", "update:<null>",
// "closeSharingModel:<share ID>", "openCloudMedia:<file ID>|<title>", "pauseLocalMedia",
// "openLocalMedia", "setWatermark:<text>"); the answers and the current share
// are what the test sets. Main thread.
#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QStringList>

#include "common/models/share_model.h"
#include "interfaces/managers/it_share_media_mgr.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"

namespace sorvel_test {

// Methods that stand for an action append to `calls`, while the getters answer from public fields
// a test may set beforehand. Only update() feeds back into the answers: the share it is given is
// what getShareModel() returns next.
class FakeShareMediaMgr : public QObject, public ITShareMediaMgr {
    Q_OBJECT
    Q_INTERFACES(ITShareMediaMgr)

  public:
    bool show(int) override { return true; }
    void updateScene(QGraphicsScene*) override {}
    void updateViewGeometry(QRectF) override {}
    void hide() override {}
    QSharedPointer<KivoVideoSourceModel> videoSource() override { return source; }
    QAction* getPlayerAction(ITShareMediaMgr::ActionType) override { return nullptr; }
    QSharedPointer<TShareModel> getShareModel() override { return current; }
    void openLocalMedia() override { calls << QStringLiteral("openLocalMedia"); }
    void pauseLocalMedia() override { calls << QStringLiteral("pauseLocalMedia"); }
    // `accepts` decides only the result; a refused call is recorded just the same.
    bool openCloudMedia(const QString& fileId, const QString& title) override {
        // Both values go in through one arg() call, so a "%2" inside the file ID stays as it is
        // and is not replaced by the title.
        calls << QStringLiteral("openCloudMedia:%1|%2").arg(fileId, title);
        return accepts;
    }
    // Leaves `current` and `sharing` as they are, so getShareModel() still returns a closed share
    // until update() or the test replaces it.
    bool closeSharingModel(QSharedPointer<TShareModel> share) override {
        calls << QStringLiteral("closeSharingModel:") + idOf(share);
        return true;
    }
    bool isSharingMedia() override { return sharing; }
    // A null share is accepted too and empties `current`.
    bool update(QSharedPointer<TShareModel> share) override {
        calls << QStringLiteral("update:") + idOf(share);
        current = share;
        return true;
    }
    void setWatermark(const QString& text) override { calls << QStringLiteral("setWatermark:") + text; }

    // Matches whole entries: after "update:7" and "update:70", count("update:7") is 1.
    int count(const QString& call) const { return calls.count(call); }

    QStringList calls;
    QSharedPointer<TShareModel> current;
    QSharedPointer<KivoVideoSourceModel> source;
    bool accepts = true;
    bool sharing = false;

  signals:
    void updatePlayerStateFromRemote(ITShareMediaMgr::VideoPlayState state);
    void updateProgressValue(qint64 value);

  private:
    static QString idOf(const QSharedPointer<TShareModel>& share) {
        return share ? share->getID() : QStringLiteral("<null>");
    }
};

}  // namespace sorvel_test
