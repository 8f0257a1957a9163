// KIVO::KivoHallaShare: the "/share" API module.
//
// Requests (create, switch, close, share state, and the two fetches) go to
// the room service under the name of the current room type's family ("share"
// replaced by "meeting_room", "live_room", "edu_1v1_room" or "large_room")
// and are answered under that rewritten name. The room mode is handed to the
// room module of the current type. The share list and the current share are
// kept in m_shareCache, ordered by two sequence serializers fed by the share
// broadcasts ("/share/set_share_*"), the room heartbeats and the fetches;
// reads are answered from the cache once a serializer holds a sequence, and
// every change is notified ("/share/notify_share_list", "_status",
// "_switch").
//
// Threads: handlers run on any thread and return their seq at once; every
// answer, serializer delivery and cache access runs on "halladc_mt". The
// share-list serializer's mutex is taken before the current-share one's,
// never the other way round. The module lives as long as the library
// singleton, which outlives its jobs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/modules/share/kivo_halla_share_cache.h"
#include "datacenter/kernel/route/kivo_api_route.h"
#include "datacenter/kernel/serializer/kivo_halla_sequence_serializer.h"

namespace KIVO {

class KivoHallaShare : public KivoApiRoute {
  public:
    KivoHallaShare();
    ~KivoHallaShare() override;
    void RegisterRouterFunctions() override;

    uint32_t set_room_mode(const std::string& api, const std::string& params);
    uint32_t get_share_list(const std::string& api, const std::string& params);
    uint32_t create_share(const std::string& api, const std::string& params);
    uint32_t switch_share(const std::string& api, const std::string& params);
    uint32_t close_share(const std::string& api, const std::string& params);
    uint32_t set_share_state(const std::string& api, const std::string& params);
    uint32_t get_current_share(const std::string& api, const std::string& params);
    uint32_t set_share_list(const std::string& api, const std::string& params);
    uint32_t set_share_switch(const std::string& api, const std::string& params);
    uint32_t set_share_status(const std::string& api, const std::string& params);

    // Fetch from the service; seq 0: nobody waits (a failure is still
    // answered under seq 0). With `compare` the differences to the cache are
    // notified, else the cache is replaced silently.
    uint32_t GetShareList(uint32_t seq, bool compare);
    uint32_t GetCurrentShare(uint32_t seq, bool compare);
    // Answer seq from the cache under the API name as called; nothing for 0.
    // "halladc_mt".
    void ReportShareList(uint32_t seq);
    void ReportCurrentShare(uint32_t seq);

    // "/share/..." in the family of the current meeting type; other types
    // leave the name as it is.
    static void FixAPI(std::string& api);

    // Back to an empty cache with both serializers reset (held notifications
    // and a running gap timer discarded). Cannot fail.
    void CleanCache();

    std::shared_ptr<KivoHallaShareCache> GetShareCache() const;
    std::shared_ptr<KivoHallaSequenceSerializer> GetListSerializer() const {
        return m_listSerializer;
    }
    std::shared_ptr<KivoHallaSequenceSerializer> GetCurrentSerializer() const {
        return m_currentSerializer;
    }

  private:
    void InitSerializer();
    void ResetState();

    uint32_t ShareRequest(const std::string& api, const std::string& params, const char* label);
    uint32_t ReadShare(const std::string& api, const std::string& params, bool list);
    uint32_t ShareInput(const std::string& api,
                        const std::string& params,
                        const std::shared_ptr<KivoHallaSequenceSerializer>& serializer);
    uint32_t Fetch(uint32_t seq, bool compare, bool list);
    void FetchJob(uint32_t seq, bool compare, bool list);

    void OnShareListNotify(const std::string& text);
    void OnShareListFetched(const std::string& text, bool compare);
    void OnCurrentShareNotify(const std::string& text);
    void OnCurrentShareFetched(const std::string& text, bool compare);

    std::shared_ptr<KivoHallaShareCache> m_shareCache;
    std::shared_ptr<KivoHallaSequenceSerializer> m_listSerializer;
    std::shared_ptr<KivoHallaSequenceSerializer> m_currentSerializer;
};

}  // namespace KIVO
