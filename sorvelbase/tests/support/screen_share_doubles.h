// Recording stand-ins for the local screen share's state machine and the
// window picker's room controller, and entry neighbours that make them.
// Every call goes to a journal the test gives (shared with other doubles,
// so orders across them show); the test emits the state machine's signals.
// ScreenShareNeighbours installs itself as the entry's neighbours while it
// lives. Main thread.
#pragma once

#include <memory>

#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QStringList>

#include "common/models/member_model.h"
#include "entry/entry_neighbours.h"
#include "entry/installed_neighbours.h"
#include "interfaces/widgets/ikivo_share_thumbnail_controller.h"
#include "interfaces/widgets/ikivo_sharing_screen_manager.h"

namespace sorvel_test {

class RecordingSharingScreenManager : public QObject, public IKivoSharingScreenManager {
    Q_OBJECT
    Q_INTERFACES(IKivoSharingScreenManager)

  public:
    explicit RecordingSharingScreenManager(QStringList& journal) : m_journal(journal) {}

    QObject* asObject() override { return this; }
    void initialize() override { m_journal << "machine:initialize"; }
    void uninitialize() override {
        geometry = {};
        screen = {};
        m_journal << "machine:uninitialize";
    }
    void setSharingSceneEffectiveGeometryGetter(std::function<QRect()> getter) override {
        geometry = std::move(getter);
    }
    void setCurrentSharingScreenGetter(std::function<QScreen*()> getter) override {
        screen = std::move(getter);
    }
    KIVO::STRATA::KivoVideoConfig getPlayParam() const override { return playParam; }
    void onTryStartScreenSharing() override { m_journal << "machine:tryStart"; }
    void onSharingStateChanged(bool sharing) override {
        m_journal << QStringLiteral("machine:sharingState:%1").arg(sharing);
    }
    // "machine:endup:<user ID>:<member's ID or null>"
    void onScreenSharingEndup(QSharedPointer<TMemberModel> member, const QString& userID) override {
        m_journal << QStringLiteral("machine:endup:%1:%2")
                         .arg(userID, member ? member->id() : QStringLiteral("null"));
    }
    void onSelfScreenSharingEndupByRemote() override { m_journal << "machine:endupByRemote"; }
    void onRoomDisconnect(int error, bool temporary) override {
        m_journal << QStringLiteral("machine:disconnect:%1:%2").arg(error).arg(temporary);
    }
    void onRoomReconnect(int error) override {
        m_journal << QStringLiteral("machine:reconnect:%1").arg(error);
    }
    void onRoomKickout(int error, KivoGateway::RoomKickOutNotify::KickOutReason reason) override {
        m_journal << QStringLiteral("machine:kickout:%1:%2").arg(error).arg(int(reason));
    }

    std::function<QRect()> geometry;
    std::function<QScreen*()> screen;
    KIVO::STRATA::KivoVideoConfig playParam{KIVO::STRATA::KivoVideoPreset720P};

  signals:
    void roomWindowVisibleRequested(bool visible);
    void playParamChanaged();
    void showTipDialog(const QString& text);
    void stopScreenShare();

  private:
    QStringList& m_journal;
};

class RecordingThumbnailController : public QObject, public IKivoShareThumbnailController {
    Q_OBJECT
    Q_INTERFACES(IKivoShareThumbnailController)

  public:
    explicit RecordingThumbnailController(QStringList& journal) : m_journal(journal) {}
    QObject* asObject() override { return this; }
    void closeThumbNailWindow(bool cancel) override {
        m_journal << QStringLiteral("picker:close:%1").arg(cancel);
    }

  private:
    QStringList& m_journal;
};

// Each createSharingScreenManager() makes a new machine (kept in `machines`,
// owned by the caller); the picker is made on the first lookup with create.
class ScreenShareNeighbours : public KivoEntryNeighbours {
  public:
    explicit ScreenShareNeighbours(QStringList& journal) : m_journal(journal) {
        installed_neighbours::install(this);
    }
    ~ScreenShareNeighbours() override { installed_neighbours::uninstall(this); }

    IKivoSharingScreenManager* createSharingScreenManager() override {
        auto* made = new RecordingSharingScreenManager(m_journal);
        machines << made;
        return made;
    }
    IKivoShareThumbnailController* shareThumbnailController(bool create) override {
        if (!picker && create)
            picker = std::make_unique<RecordingThumbnailController>(m_journal);
        return picker.get();
    }
    // The last machine made, while it lives.
    RecordingSharingScreenManager* machine() const {
        return machines.isEmpty() ? nullptr : machines.last().data();
    }

    QList<QPointer<RecordingSharingScreenManager>> machines;
    std::unique_ptr<RecordingThumbnailController> picker;

  private:
    QStringList& m_journal;
};

}  // namespace sorvel_test
