// The whiteboard library's surroundings for the share service's whiteboard
// work: the real document library against the document fake (HTTPS, the
// preference route), the engine stand-in logged into an in-process room,
// the application data folder the engine's folders go under, and the
// attend result's whiteboard token (roomToken()) that brings the library's
// engine up. Given a room ID it resets the engine stand-in and joins that
// room itself (and resets the stand-in again when it goes); without one the
// room is the one the test's room-entrance service joined. For the programs
// of tests/gateway that link the document library's built-in keys. Main
// thread.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include <QApplication>
#include <QFile>
#include <QSharedPointer>
#include <QVariant>

#include "base/crypto/kivo_hex.h"
#include "datacenter/kernel/modules/room/room_token.h"
#include "docsview/sdk/kivo_docs_api.h"
#include "docsview/tests/shared/docs_preference_route.h"
#include "engine/kivo_whiteboard_view_engine.h"
#include "platform/sdk_engine/room/kivo_room_attend_response.h"
#include "platform/strata_engine/kivo_strata_engine.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "testing/doc_service.h"
#include "testing/temp_directory.h"

namespace sorvel_test {

class WhiteboardEngineWorld {
  public:
    static constexpr uint32_t kAppId = 20261230;

    explicit WhiteboardEngineWorld(const char* roomId = "wb-handlers-room") : m_joins(roomId) {
        if (m_joins)
            kivo_strata_fake_reset();
        qApp->setProperty("UserAppDataPathPropertyName", QString::fromStdString(m_appData.path()));
        fake = std::make_unique<kivo::testing::DocService>(
            docs_testing::HttpsFakeOptions(m_tls.path()));
        if (!fake->running()) {
            ADD_FAILURE() << fake->error();
            return;
        }
        docs_testing::RouteApplication(*fake, kAppId, sign());
        EXPECT_TRUE(kivo_docs_set_custom_config("preference_url", fake->Url("/pref").c_str()));
        EXPECT_TRUE(kivo_docs_set_custom_config("root_certificate",
                                                readAll(caFile()).c_str()));
        if (m_joins) {
            kivo_strata_engine_init(kAppId, "test-signature", true, KIVO_SCENARIO_COMMUNICATION);
            kivo_user user{};
            snprintf(user.user_id, sizeof(user.user_id), "%s", "host");
            snprintf(user.user_name, sizeof(user.user_name), "%s", "Host");
            EXPECT_EQ(kivo_strata_login_room(roomId, user, nullptr), 0);
        }
        KIVOWHITEBOARDVIEW::KivoWhiteboardViewEngine::instance()->setLogFolder(
            QString::fromStdString(m_logs.path()));
    }
    ~WhiteboardEngineWorld() {
        qApp->setProperty("UserAppDataPathPropertyName", QVariant());
        if (m_joins)
            kivo_strata_fake_reset();
    }
    WhiteboardEngineWorld(const WhiteboardEngineWorld&) = delete;
    WhiteboardEngineWorld& operator=(const WhiteboardEngineWorld&) = delete;

    // What the attend result carries: the application's ID and sign in the
    // data centre's document token, as hexadecimal text.
    static QString roomToken() {
        const std::string raw = KIVO::BuildDocumentToken(R"({"app_id":)" + std::to_string(kAppId) +
                                                         R"(,"app_signature":")" + hex(sign()) +
                                                         "\"}");
        return QString::fromStdString(hex(raw));
    }
    // A successful attend response with that token.
    static QSharedPointer<KivoGateway::IKivoGatewayResponse> attendResponse() {
        QSharedPointer<KivoGateway::IKivoGatewayResponse> attend(
            new KivoGateway::RoomAttendResponse());
        attend->fromResponse(
            R"({"ret":{"code":0,"message":""},"data":{"app_info":{"docs_init_token":")" +
            roomToken() + R"("},"room":{"room_type":1},"user":{}}})");
        return attend;
    }

    std::unique_ptr<kivo::testing::DocService> fake;
    // The authority the fake's HTTPS certificate chains to, as a PEM file.
    std::string caFile() const { return m_tls.path() + "/ca.pem"; }

  private:
    static std::string sign() { return "0123456789abcdeffedcba9876543210"; }
    static std::string readAll(const std::string& path) {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
    static std::string hex(const std::string& bytes) {
        return KIVO::UTILS::KivoBinToHexString(bytes.data(), static_cast<unsigned>(bytes.size()))
            .c_str();
    }

    bool m_joins;
    kivo::testing::TempDirectory m_tls{"wb_engine_tls"};
    kivo::testing::TempDirectory m_logs{"wb_engine_logs"};
    kivo::testing::TempDirectory m_appData{"wb_engine_app"};
};

}  // namespace sorvel_test
