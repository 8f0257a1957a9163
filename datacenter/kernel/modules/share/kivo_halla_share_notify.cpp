// The notification side of the "/share" module: the share broadcasts, the
// serializer hooks, fetched states and the notifications they produce.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/room/room_request_pipeline.h"
#include "datacenter/kernel/modules/share/kivo_halla_share.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"

namespace KIVO {
namespace {

const char kNotifyList[] = "/share/notify_share_list";
const char kNotifyStatus[] = "/share/notify_share_status";
const char kNotifySwitch[] = "/share/notify_share_switch";

using UTILS::KivoJsonParser;

// Texts made from a format or a received object go out compact, in their
// own member order; one that does not parse goes out empty.
std::string Compact(const std::string& text) {
    KivoJsonParser json(text.c_str());
    return json.IsValid() ? json.GetContent() : std::string();
}

void Notify(const char* name, const std::string& text) {
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    std::shared_ptr<KivoHallaDCRoute> router = impl ? impl->GetRouter() : nullptr;
    if (router)
        router->RouteNotify(name, text.c_str());
}

void NotifyMap(const char* name, VariantMap& data) {
    VariantMap wrapper;
    wrapper["data"] = data;
    kivo::strutf8 text = ConvertVariantMapToJSON(wrapper);
    Notify(name, std::string(text.c_str(), text.size()));
}

void NotifyData(const char* name, const std::string& data) {
    Notify(name, Compact("{\"data\":" + data + "}"));
}

void NotifyShare(const KivoHallaShareCache::Share& share) {
    VariantMap data = GenerateShareJson(share);
    NotifyMap(kNotifyStatus, data);
}

void NotifyListChange(const std::vector<VariantMap>& changes,
                      int delta,
                      const std::string& operator_name,
                      unsigned long long operator_uid,
                      int reason) {
    VariantMap data;
    data["change_list"] = changes;
    data["delta"] = delta;
    data["operator_name"] = operator_name;
    data["operator_uid"] = operator_uid;
    data["reason"] = reason;
    NotifyMap(kNotifyList, data);
}

void NotifySwitch(const std::string& name, unsigned long long uid, const std::string& id) {
    // Written as the service sends them, without escaping: a name or id that
    // breaks the JSON makes the notification empty.
    std::string text = "{\"data\":{\"operator_name\":\"" + name +
                       "\",\"operator_uid\":" + std::to_string(uid) + ",\"id\":\"" + id + "\"}}";
    Notify(kNotifySwitch, Compact(text));
}

unsigned long long DataSeq(const KivoJsonParser& json) {
    return static_cast<unsigned int>(json["data"]["seq"]);
}

unsigned long long TopSeq(const KivoJsonParser& json) {
    return static_cast<unsigned int>(json["seq"]);
}

// Removes the member keeping the others in their order.
void EraseMember(KivoJsonParser& json, const char* name) {
    std::shared_ptr<rapidjson::Document> doc = json.GetDoc();
    if (doc && doc->IsObject()) {
        auto it = doc->FindMember(name);
        if (it != doc->MemberEnd())
            doc->EraseMember(it);
    }
}

// The current-share text of a list change: `cur_share` with the operator.
std::string CurrentShareText(KivoJsonParser& current,
                             unsigned long long operator_uid,
                             const std::string& operator_name) {
    std::shared_ptr<rapidjson::Document> doc = current.GetDoc();
    auto& allocator = doc->GetAllocator();
    EraseMember(current, "operator_uid");
    EraseMember(current, "operator_name");
    doc->AddMember("operator_uid", rapidjson::Value(static_cast<uint64_t>(operator_uid)),
                   allocator);
    rapidjson::Value name;
    name.SetString(operator_name.c_str(), static_cast<rapidjson::SizeType>(operator_name.size()),
                   allocator);
    doc->AddMember("operator_name", name, allocator);
    return current.GetContent();
}

}  // namespace

void KivoHallaShare::InitSerializer() {
    m_listSerializer->m_cbNotifySeq = TopSeq;
    m_listSerializer->m_cbFetchSeq = DataSeq;
    m_listSerializer->m_cbNotify = [this](const std::string& text) { OnShareListNotify(text); };
    m_listSerializer->m_cbFetchResult = [this](const std::string& text, bool compare) {
        OnShareListFetched(text, compare);
    };
    m_listSerializer->m_cbFetch = [this] { GetShareList(0, true); };

    m_currentSerializer->m_cbNotifySeq = TopSeq;
    m_currentSerializer->m_cbFetchSeq = DataSeq;
    m_currentSerializer->m_cbNotify = [this](const std::string& text) {
        OnCurrentShareNotify(text);
    };
    m_currentSerializer->m_cbFetchResult = [this](const std::string& text, bool compare) {
        OnCurrentShareFetched(text, compare);
    };
    m_currentSerializer->m_cbFetch = [this] { GetCurrentShare(0, true); };
}

uint32_t KivoHallaShare::ShareInput(
    const std::string& api,
    const std::string& params,
    const std::shared_ptr<KivoHallaSequenceSerializer>& serializer) {
    if (!params.empty() && !KivoJsonParser(params.c_str()).IsValid())
        return AnswerInvalidParams(api, params, __func__);
    const uint32_t seq = GetNextSeq();
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    std::weak_ptr<KivoHallaSequenceSerializer> target = serializer;
    const bool queued = impl && impl->PostToMainTask([seq, api, params, target] {
        // The answer never depends on what the serializer makes of the text.
        DeliverRoomResult(seq, api, BuildRetJsonStr(0));
        if (std::shared_ptr<KivoHallaSequenceSerializer> s = target.lock())
            s->RemoteNotify(params);
    });
    if (!queued) {
        HALLADC_ERROR("request not queued, seq: %u, api: %s", seq, api.c_str());
        PostAnswer(seq, api, BuildRetJsonStr(-6));
    }
    return seq;
}

void KivoHallaShare::OnShareListNotify(const std::string& text) {
    std::shared_ptr<KivoHallaShareCache> cache = GetShareCache();
    KivoJsonParser notice(text.c_str());
    KivoJsonParser current;
    bool has_current = false;
    if (notice.HasMember("cur_share")) {
        current = notice["cur_share"];
        has_current = current.IsValid() && current.GetDoc()->IsObject();
        if (!has_current)
            HALLADC_WARN("KivoHallaShare cur_share is not an object: %s",
                         current.GetContent().c_str());
        EraseMember(notice, "cur_share");
    }

    if (!notice.HasMember("change_list")) {
        // A status change of one share.
        const std::string id = static_cast<std::string>(notice["id"]);
        auto it = id.empty() ? cache->m_shares.end() : cache->m_shares.find(id);
        if (it != cache->m_shares.end()) {
            UpdateShareFromJson(*it->second, notice);
        } else {
            HALLADC_ERROR(
                "KivoHallaShare get notify share status changed, but local cache does not have "
                "the share %s",
                id.c_str());
        }
        Notify(kNotifyStatus, notice.IsValid() ? Compact("{\"data\":" + notice.GetContent() + "}")
                                               : std::string());
        return;
    }

    KivoJsonParser changes = notice["change_list"];
    const unsigned count = changes.GetSize();
    const int delta = notice.HasMember("delta") ? static_cast<int>(notice["delta"]) : 0;
    if (delta == 0)
        return;
    const unsigned long long operator_uid = static_cast<unsigned long long>(notice["operator_uid"]);
    const std::string operator_name = notice.HasMember("operator_name")
                                          ? static_cast<std::string>(notice["operator_name"])
                                          : std::string("system");

    if (delta < 0) {
        if (has_current)
            m_currentSerializer->RemoteNotify(
                CurrentShareText(current, operator_uid, operator_name));
        for (unsigned i = 0; i < count; ++i) {
            const std::string id = static_cast<std::string>(changes[i]["id"]);
            if (!id.empty())
                cache->m_shares.erase(id);
        }
        NotifyData(kNotifyList, notice.GetContent());
        return;
    }

    std::vector<VariantMap> created;
    for (unsigned i = 0; i < count; ++i) {
        KivoJsonParser element = changes[i];
        const std::string id = static_cast<std::string>(element["id"]);
        auto it = id.empty() ? cache->m_shares.end() : cache->m_shares.find(id);
        if (it != cache->m_shares.end()) {
            if (UpdateShareFromJson(*it->second, element))
                NotifyShare(*it->second);
            continue;
        }
        auto share = std::make_shared<KivoHallaShareCache::Share>();
        UpdateShareFromJson(*share, element);
        cache->m_shares[share->id] = share;
        created.push_back(GenerateShareJson(*share));
    }
    if (!created.empty()) {
        const int reason = notice.HasMember("reason") ? static_cast<int>(notice["reason"]) : -1;
        NotifyListChange(created, static_cast<int>(created.size()), operator_name, operator_uid,
                         reason);
    }
    if (has_current)
        m_currentSerializer->RemoteNotify(CurrentShareText(current, operator_uid, operator_name));
}

void KivoHallaShare::OnShareListFetched(const std::string& text, bool compare) {
    std::shared_ptr<KivoHallaShareCache> cache = GetShareCache();
    KivoJsonParser reply(text.c_str());
    KivoJsonParser data = reply["data"];
    if (!data.HasMember("share_list"))
        return;
    KivoJsonParser list = data["share_list"];
    const unsigned count = list.GetSize();

    if (!compare) {
        cache->m_shares.clear();
        for (unsigned i = 0; i < count; ++i) {
            auto share = std::make_shared<KivoHallaShareCache::Share>();
            UpdateShareFromJson(*share, list[i]);
            cache->m_shares[share->id] = share;
        }
        return;
    }

    std::map<std::string, KivoHallaShareCache::SharePtr> gone = cache->m_shares;
    std::vector<VariantMap> created;
    for (unsigned i = 0; i < count; ++i) {
        KivoJsonParser element = list[i];
        const std::string id = static_cast<std::string>(element["id"]);
        auto it = id.empty() ? cache->m_shares.end() : cache->m_shares.find(id);
        if (it != cache->m_shares.end()) {
            if (UpdateShareFromJson(*it->second, element))
                NotifyShare(*it->second);
        } else {
            auto share = std::make_shared<KivoHallaShareCache::Share>();
            UpdateShareFromJson(*share, element);
            cache->m_shares[share->id] = share;
            created.push_back(GenerateShareJson(*share));
        }
        gone.erase(id);
    }
    std::vector<VariantMap> closed;
    for (const auto& entry : gone) {
        cache->m_shares.erase(entry.first);
        VariantMap item;
        item["id"] = entry.first;
        closed.push_back(item);
    }
    if (!closed.empty())
        NotifyListChange(closed, -static_cast<int>(closed.size()), "", 0, -1);
    if (!created.empty())
        NotifyListChange(created, static_cast<int>(created.size()), "", 0, -1);
}

void KivoHallaShare::OnCurrentShareNotify(const std::string& text) {
    KivoJsonParser notice(text.c_str());
    const std::string id = static_cast<std::string>(notice["id"]);
    const std::string name = notice.HasMember("operator_name")
                                 ? static_cast<std::string>(notice["operator_name"])
                                 : std::string("system");
    const unsigned long long uid = static_cast<unsigned long long>(notice["operator_uid"]);
    GetShareCache()->m_currentShareID = id;
    NotifySwitch(name, uid, id);
}

void KivoHallaShare::OnCurrentShareFetched(const std::string& text, bool compare) {
    KivoJsonParser reply(text.c_str());
    const std::string id = static_cast<std::string>(reply["data"]["id"]);
    GetShareCache()->m_currentShareID = id;
    if (compare)
        NotifySwitch("system", 0, id);
}

}  // namespace KIVO
