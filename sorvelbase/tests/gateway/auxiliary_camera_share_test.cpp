// The auxiliary-camera share manager beside the real share service, which
// reads its list from the gateway manager over the real gateway and
// data-centre libraries with the "/share" module scripted: another member's
// camera share read at start-up is followed, ending it after the user's
// confirmation sends the close request, and the list notification of its
// removal stops its stream and lets it go.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QJsonDocument>
#include <QStringList>

#include "common/wordings/kivo_wordings.h"
#include "managers/global/ui/dialog/t_dialog_ui_mgr.h"
#include "managers/in_room/logic/share/auxiliaryCamera/t_auxiliary_camera_mgr.h"
#include "services/share/t_share_service.h"
#include "support/gateway_fixture.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "support/qt_print.h"
#include "support/shown_dialog.h"
#include "support/stream_service_stub.h"
#include "support/tooltip_recorder.h"
#include "testing/qt_wait.h"

using sorvel::global::mgr::TDialogUIMgr;
using sorvel::inroom::mgr::TAuxiliaryCameraMgr;
using sorvel::services::TShareService;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace {

const char kGetList[] = "/share/get_share_list";
const char kGetCurrent[] = "/share/get_current_share";
const char kClose[] = "/share/close_share";
const char kListNotify[] = "/share/notify_share_list";

const char kCamera[] = R"({"id":"a1","title":"Desk camera","type":5,"creator_id":8,)"
                       R"("creator_name":"ann","meta_data":)"
                       R"("{\"streamId\":\"mac_aux_8_r1\",\"width\":640,\"height\":360}"})";

// Notes the creator streams played and stopped, as "play:<user>" and
// "stop:<user>".
class StreamRecorder : public sorvel_test::StreamServiceStub {
  public:
    void playAuxStreamByUserID(const QString& userID) override { calls << "play:" + userID; }
    void stopAuxStreamByUserID(const QString& userID) override { calls << "stop:" + userID; }
    QStringList calls;
};

class AuxiliaryCameraShareTest : public sorvel_test::GatewayTest {
  protected:
    void SetUp() override {
        GatewayTest::SetUp();
        KivoWordings::translate();
        world.addService(QStringLiteral("Sorvel.ITShareService"), &shares);
        world.addService(QStringLiteral("Sorvel.ITStreamService"), &streams);
        world.finishServices();
        self = world.members->addMember("7", false, false, true);
        self->setShareEnabled(true);
        world.roomStatus->mode = ITRoomStatusService::kRoomModeShare;
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->addInterface(QStringLiteral("Sorvel.ITDialogUIMgr"), &dialogs);
        window.resize(800, 600);
        window.show();
        dialogs.addWindow(&window, ITDialogUIMgr::kWindowPrimaryMain);

        modules().script(kGetList, reply(0, std::string("{\"share_list\":[") + kCamera + "]}"));
        modules().script(kGetCurrent, reply(0, "{\"id\":\"a1\"}"));
        bool ready = false;
        QObject::connect(&shares, &TShareService::initFinished, [&ready](bool) { ready = true; });
        world.postRoomEvent(&shares, TInRoomEvent::kEnterRoomResult);
        ASSERT_TRUE(kivo_testing::waitUntil([&ready] { return ready; }));
        world.postRoomEvent(&manager, TInRoomEvent::kEnterRoomResult);
    }

    // Asks to end the current share and answers the question with yes.
    void confirmClosing() {
        ASSERT_TRUE(manager.closeSharingModel(shares.currentShareModel()));
        ASSERT_TRUE(kivo_testing::waitUntil([this] { return dialog.get() != nullptr; }));
        ASSERT_TRUE(dialog.press(KivoWordings::m_confirm));
    }

    sorvel_test::InRoomFixture world;
    TShareService shares;
    StreamRecorder streams;
    TDialogUIMgr dialogs;
    sorvel_test::ShownDialog dialog{dialogs};
    sorvel_test::TooltipRecorder tooltips;
    QWidget window;
    TMemberModelSharedPointer self;
    TAuxiliaryCameraMgr manager;
};

TEST_F(AuxiliaryCameraShareTest, AnEndedCameraShareIsClosedForTheRoomAndLetGoOnItsRemoval) {
    // At enter-room, share mode: the listed camera's creator plays.
    EXPECT_EQ(streams.calls, QStringList("play:8"));
    const TShareModelSharedPointer camera = shares.currentShareModel();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->getAuxiliaryCameraMetaData().streamId, "mac_aux_8_r1");
    EXPECT_FALSE(manager.update(camera));
    ASSERT_TRUE(manager.videoSource());
    EXPECT_EQ(manager.videoSource()->name(), "ann");

    modules().script(kClose, reply(0));
    confirmClosing();
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(onlyCall(kClose))),
              QJsonDocument::fromJson(R"({"ids":["a1"]})"));
    QStringList shown;
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        shown += tooltips.take();
        return !shown.isEmpty();
    }));
    EXPECT_EQ(shown, QStringList(KivoWordings::m_share_virtual_finished_by_you));
    // Closed for the room, still shown until the list says it is gone.
    EXPECT_EQ(manager.shownShare(), camera);

    streams.calls.clear();
    notify(kListNotify, std::string(R"({"data":{"reason":2,"delta":-1,"operator_uid":7,)") +
                            R"("change_list":[{"id":"a1"}]}})");
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return manager.shownShare().isNull(); }));
    EXPECT_EQ(streams.calls, QStringList("stop:8"));
    EXPECT_TRUE(shares.shareModelList().isEmpty());
}

TEST_F(AuxiliaryCameraShareTest, ARefusedCloseKeepsTheShareAndTellsNoOne) {
    LogCapture log;
    manager.update(shares.currentShareModel());
    modules().script(kClose, reply(30011));
    confirmClosing();
    ASSERT_TRUE(kivo_testing::waitUntil([&log] {
        return log.count(LogChannel::kNotice, "fail to close share screen, error code:") == 1;
    }));
    ASSERT_TRUE(roundTrip());
    EXPECT_TRUE(tooltips.take().isEmpty());
    EXPECT_EQ(manager.shownShare(), shares.currentShareModel());
    EXPECT_EQ(shares.shareModelList().size(), 1);
}

}  // namespace
