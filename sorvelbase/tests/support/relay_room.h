// A meeting room whose engine stand-ins meet at the loopback relay, where a
// test speaks as the room service: the attendee records the room lists, its
// broadcasts to every member, and the peer program joined as a member.
// Main thread; the broadcasts and the peer's events need this client's event
// loop to run while they are awaited.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/strata_engine/kivo_strata_fake.h"
#include "testing/media_relay.h"
#include "testing/peer_process.h"
#include "testing/qt_wait.h"

namespace sorvel_test {

// A meeting attendee as the room service lists it, allowed to share (2).
inline std::string meetingAttendee(const char* uid, int role, const char* name) {
    return std::string("{\"uid\":") + uid + ",\"nick_name\":\"" + name +
           "\",\"role\":" + std::to_string(role) +
           ",\"mic\":1,\"camera\":1,\"can_share\":2,\"can_draw\":2,\"wait\":1,"
           "\"login_timestamp\":1700000000000}";
}

// The room service's broadcast `number` to every member of `roomId`.
inline void broadcastToRoom(kivo::testing::MediaRelay& relay,
                            const char* roomId,
                            int number,
                            const QJsonObject& data) {
    const QJsonObject value{
        {"cmd", number}, {"data", data}, {"timestamp", QDateTime::currentMSecsSinceEpoch()}};
    const QJsonObject command{
        {"cmd", "set_extra_info"},
        {"room_id", roomId},
        {"key", "room_broadcast"},
        {"value", QString::fromUtf8(QJsonDocument(value).toJson(QJsonDocument::Compact))}};
    const std::string answer =
        relay.Call(QJsonDocument(command).toJson(QJsonDocument::Compact).toStdString());
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(answer))["rooms"].toInt(), 1)
        << answer;
}

// The peer's next line with the prefix while this client's event loop
// runs: its engine answers on the main thread only.
inline std::string peerEvent(kivo::testing::PeerProcess& peer, const std::string& prefix) {
    std::string line;
    kivo_testing::waitUntil([&] { return !(line = peer.WaitEvent(prefix, 20)).empty(); },
                            kivo_testing::kPhaseDeadlineMs);
    return line;
}

// The peer program logged in to room 1001 as member 77 (Bo) at the relay,
// into *peer.
inline void joinPeer(kivo::testing::MediaRelay& relay,
                     std::unique_ptr<kivo::testing::PeerProcess>* peer) {
    unsigned appId = 0;
    char signature[128] = {};
    bool testEnvironment = false;
    int scenario = 0;
    ASSERT_TRUE(kivo_strata_fake_credentials(&appId, signature, sizeof signature,
                                             &testEnvironment, &scenario));
    *peer = std::make_unique<kivo::testing::PeerProcess>(
        "engine", std::vector<std::string>{"KIVO_STRATA_RELAY=" + relay.address()});
    ASSERT_TRUE((*peer)->running()) << (*peer)->error();
    ASSERT_EQ((*peer)->Command("init " + std::to_string(appId) + " peer-signature"), "ok init 0");
    ASSERT_EQ((*peer)->Command("login 1001 77 Bo"), "ok login 0");
    ASSERT_EQ(peerEvent(**peer, "event room_state 1001 "), "event room_state 1001 2 0 -");
}

}  // namespace sorvel_test
