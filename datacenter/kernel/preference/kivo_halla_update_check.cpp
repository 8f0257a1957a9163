/*
 * Sends an update query and turns the reply into an update-info document for on_update.
 * CheckUpdate takes a seq and queues the work; CheckUpdateInner builds and posts the body, and
 * Evaluate judges the reply and may go back to CheckUpdateInner with a higher count. Source, seq
 * and count travel as arguments through every step instead of living in members, so overlapping
 * checks do not disturb each other. Jobs and replies test alive_ through a weak reference before
 * using the object.
 */
#include "datacenter/kernel/preference/kivo_halla_update_check.h"

#include <rapidjson/document.h>

#include "base/json/kivo_json_parser.h"
#include "base/task/kivo_queue_runner.h"
#include "datacenter/kernel/platform/kivo_platform_info.h"
#include "datacenter/kernel/request/kivo_json_members.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/settings/dc_settings_log.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {

const char kSecretId[] = "secret_id";

namespace {

// A reply may carry a name twice; the info document must carry none of the
// removed members and only its own of the added ones.
void EraseMembers(rapidjson::Value& object, const char* name) {
    // Searches again from the start after each removal, because an erase invalidates the iterator
    // and a second member of the same name may follow. Two "dl_file" members take two passes.
    for (auto it = object.FindMember(name); it != object.MemberEnd(); it = object.FindMember(name))
        object.EraseMember(it);
}

}  // namespace

KivoHallaUpdateCheck::KivoHallaUpdateCheck(KivoUpdateCheckEnv env)
    : env_(std::move(env)), alive_(std::make_shared<bool>(true)) {}

KivoHallaUpdateCheck::~KivoHallaUpdateCheck() = default;

void KivoHallaUpdateCheck::Post(std::function<void()> job) {
    std::weak_ptr<bool> alive = alive_;
    auto guarded = [alive, job] {
        if (alive.lock())
            job();
    };
    // Without a runner or main task the job runs inline, so a check may already have progressed,
    // or even finished, before CheckUpdate returns its seq.
    if (env_.runner && env_.main_task)
        UTILS::CKivoQueueRunner::post_job(env_.runner, guarded, env_.main_task);
    else
        guarded();
}

uint32_t KivoHallaUpdateCheck::CheckUpdate(int source) {
    if (!env_.is_inited || !env_.is_inited()) {
        DCS_ERROR("%s, not inited yet", "CheckUpdate");
        return 0;
    }
    const uint32_t seq = env_.next_seq ? env_.next_seq() : 1;
    Post([this, source, seq] {
        DCS_INFO("CheckUpdate, source: %d, seq: %u", source, seq);
        CheckUpdateInner(source, seq, 0);
    });
    return seq;
}

// Each value has a default for missing settings, so a body can be built without them. The
// AddMember order is the order in which the members are written.
std::string KivoHallaUpdateCheck::BuildRequest(int source) {
    KivoHallaSettings* s = env_.settings.get();
    rapidjson::Document doc;
    doc.SetObject();
    auto& a = doc.GetAllocator();
    // Copies the text into the document's allocator, because the strings passed in are mostly
    // temporaries that end before the document is serialised.
    auto text = [&a](const std::string& value) {
        return rapidjson::Value(value.data(), static_cast<rapidjson::SizeType>(value.size()), a);
    };
    const uint64_t app_id = s ? s->GetAppID() : 0;
    const int platform = s ? s->GetPlatformType() : 2;
    // StringRef keeps only a pointer, which suits a constant that lives as long as the program.
    // This member and "appid" carry the same number.
    doc.AddMember(rapidjson::StringRef(kSecretId), rapidjson::Value(app_id), a);
    doc.AddMember("appid", rapidjson::Value(app_id), a);
    doc.AddMember("local_version", text(std::to_string(s ? s->GetAppVersion() : 0)), a);
    doc.AddMember("platform", platform, a);
    doc.AddMember("app_name", text(s ? s->GetAppName() : ""), a);
    doc.AddMember("device_id", text(env_.device_id ? env_.device_id() : ""), a);
    doc.AddMember("os_version", text(PLATFORM::GetPlatformInfo()), a);
    doc.AddMember("net_type", s ? s->GetNetworkType() : 0, a);
    doc.AddMember("check_by", source, a);
    doc.AddMember("sdk_version", text(s ? s->GetRoomSDKVersion() : ""), a);
    doc.AddMember("engine_version", text(s ? s->GetRoomEngineVersion() : ""), a);
    // Platforms 1 and 2 send 0 whatever the settings say; platform 3 with distribution number 7
    // sends 7. Without settings the platform defaults to 2, so the result is again 0.
    const int dist = platform == 1 || platform == 2 ? 0 : (s ? s->GetDistributionNumber() : 0);
    doc.AddMember("dist_no", dist, a);
    doc.AddMember("language", text(s ? s->GetAppInfo("language") : ""), a);
    const kivo::strutf8 body = BuildReqFromJson(doc, true, 0);
    return std::string(body.c_str(), body.size());
}

void KivoHallaUpdateCheck::CheckUpdateInner(int source, uint32_t seq, int count) {
    const std::string url = env_.settings ? env_.settings->GetUpdateHost() : std::string();
    // Without a URL or transport the check ends here: no retry follows and on_update is not
    // called.
    if (url.empty() || !env_.http_post)
        return;
    // Built anew for each try, so a retry carries the settings as they are at that moment.
    const std::string body = BuildRequest(source);
    DCS_INFO("CheckUpdateInner, seq: %u, content: %s", seq, body.c_str());
    std::weak_ptr<bool> alive = alive_;
    env_.http_post(url, kivo::strutf8(body.data(), static_cast<unsigned>(body.size())),
                   [this, alive, source, seq, count](uint32_t, std::shared_ptr<std::string> reply,
                                                     uint32_t error) {
                       // Tested before OnRespUpdateResult, which uses members of the object.
                       if (!alive.lock())
                           return;
                       DCS_INFO("CheckUpdateInner, RSP seq: %u, error code: %u, check count: %d",
                                seq, error, count);
                       OnRespUpdateResult(source, seq, reply, error, count);
                   });
}

void KivoHallaUpdateCheck::OnRespUpdateResult(int source,
                                              uint32_t seq,
                                              std::shared_ptr<std::string> body,
                                              uint32_t error,
                                              int count) {
    Post([this, source, seq, body, error, count] { Evaluate(source, seq, body, error, count); });
}

void KivoHallaUpdateCheck::Evaluate(int source,
                                    uint32_t seq,
                                    std::shared_ptr<std::string> body,
                                    uint32_t error,
                                    int count) {
    // Stays true unless a branch below accepts the reply, so an unusable reply reaches the retry
    // test at the end by default.
    bool failed = true;
    if (error == 0 && body && !body->empty()) {
        DCS_INFO("OnRespUpdateResult, source: %d, seq: %u, error: %u, count: %d. content: %s",
                 source, seq, error, count, body->c_str());
        UTILS::KivoJsonParser reply(body->c_str());
        // The order of the tests matters: each one establishes the member that the next one reads.
        if (!reply.IsValid() || !reply.HasMember("ret")) {
            DCS_ERROR("OnRespUpdateResult, json result invalid: %s", body->c_str());
        } else if (!reply["ret"].HasMember("code")) {
            DCS_ERROR("OnRespUpdateResult, json has no ret code: %s", body->c_str());
        } else if (static_cast<int>(reply["ret"]["code"]) != 0) {
            DCS_ERROR("OnRespUpdateResult, json ret code != 0, %s", body->c_str());
        } else if (!reply.HasMember("target_version") || !reply.HasMember("dl_file")) {
            DCS_WARN("OnRespUpdateResult, lost target version or dl_file");
            // A reply with code 0 but no target version or file counts as a finished check without
            // an update, so it is not retried. An empty "dl_file", by contrast, is a failure.
            failed = false;
        } else if (static_cast<std::string>(reply["dl_file"]).empty()) {
            DCS_ERROR("OnRespUpdateResult, dl_file url is empty");
        } else {
            failed = false;
            // Both texts are copied out before the members that hold them are erased.
            const std::string url = reply["dl_file"];
            const std::string hash = reply["upd_pkg_hash"];
            auto doc = reply.GetDoc();
            // The three names added below are erased too, since AddMember does not look for an
            // existing member and would leave a duplicate.
            for (const char* name :
                 {"dl_file", "upd_pkg_hash", "source", "target_file_url", "target_file_hash"})
                EraseMembers(*doc, name);
            auto& a = doc->GetAllocator();
            doc->AddMember("source", source, a);
            // With source 2,
            // {"ret":{"code":0},"target_version":"5","dl_file":"u","upd_pkg_hash":"h"} keeps its
            // first two members and gains "source":2, "target_file_url":"u" and
            // "target_file_hash":"h". The allocator argument makes the document own copies of the
            // local strings.
            doc->AddMember("target_file_url", rapidjson::Value(url.c_str(), a), a);
            doc->AddMember("target_file_hash", rapidjson::Value(hash.c_str(), a), a);
            if (env_.on_update)
                env_.on_update(source, seq, reply.GetContent());
        }
    }
    // Only a status-200 reply (which always has a body) is worth another try.
    if (failed && body && count <= 1)
        CheckUpdateInner(source, seq, count + 1);
}

}  // namespace KIVO
