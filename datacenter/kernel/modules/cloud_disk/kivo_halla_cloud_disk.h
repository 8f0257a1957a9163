// KIVO::KivoHallaCloudDisk: the "/cloud_disk" API module.
//
// Seven operations (bind_file, create_folder, delete, get_info, list_folder,
// move, rename) each send the caller's parameters with the common fields to
// the room service under the API name and answer its reply whole (see
// cloud_disk_request.h). "/cloud_disk/get_folder_content" walks the tree
// below a folder with one "/cloud_disk/list_folder" request per folder, one
// at a time, depth first, and answers once with the whole tree:
//   {"data":{"count":N,"list":[...]},"ret":{"code":0,"message":"succeed"}}
// under "/cloud_disk/list_folder"; any failed folder request fails the whole
// listing with that request's answer, under the same name.
//
// Handlers run on any thread and return their seq at once; the listings'
// state (m_request_list, m_file_list) is touched on "halladc_mt" only. The
// module lives as long as the library singleton, which outlives its jobs.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/request/kivo_variant_map.h"
#include "datacenter/kernel/route/kivo_api_route.h"

namespace KIVO {

class KivoHallaCloudDisk : public KivoApiRoute {
  public:
    static constexpr unsigned long long kFolderType = 0x10000000ULL;

    // One entry of a folder tree.
    struct file {
        std::string parent_file_id;
        std::string file_id;
        std::string file_name;
        std::string kivodocs_file_id;
        unsigned long long file_type = 0;
        unsigned long long file_size = 0;
        unsigned long long creator_id = 0;
        unsigned long long create_timestamp = 0;
        unsigned long long update_timestamp = 0;
        int status = 0;
        bool is_ppt_animation = false;
        bool listed_empty = false;  // this folder's own listing had no entries
        std::vector<file> list;     // a folder's entries, as received

        bool IsFolder() const { return file_type == kFolderType; }
        bool IsListed() const { return !list.empty() || listed_empty; }
    };

    // One running folder-tree listing.
    struct request {
        std::string params;   // compact, without a non-empty text "file_id"
        std::string root_id;  // the caller's "file_id" text, or ""
        VariantMap fields;    // the common fields, taken once per listing
        // Folder ids asked for so far: each is asked for once, so repeated
        // ids from the service cannot make the walk go round.
        std::set<std::string> requested;
    };

    KivoHallaCloudDisk() = default;
    void RegisterRouterFunctions() override;

    uint32_t _bind_file(const std::string& api, const std::string& params);
    uint32_t _create_folder(const std::string& api, const std::string& params);
    uint32_t _delete(const std::string& api, const std::string& params);
    uint32_t _get_info(const std::string& api, const std::string& params);
    uint32_t _list_folder(const std::string& api, const std::string& params);
    uint32_t _move(const std::string& api, const std::string& params);
    uint32_t _rename(const std::string& api, const std::string& params);
    uint32_t _get_folder_content(const std::string& api, const std::string& params);

    // The tree steps; pure.
    // Appends `entries` (a JSON array; anything else counts as empty) to the
    // top level when folder_id is root_id, else to the first folder with that
    // id (an empty array marks it listed). False when no folder matched.
    static bool InsertToFileList(std::vector<file>& tree,
                                 const std::string& folder_id,
                                 const UTILS::KivoJsonParser& entries,
                                 const std::string& root_id);
    // The id of the first folder, depth first, that is not listed yet and
    // not in `requested`; "" when there is none. Folders with an empty id
    // are never chosen.
    static std::string CheckFileList(const std::vector<file>& tree,
                                     const std::set<std::string>& requested);
    // The records as JSON maps with the eleven keys; folders with "list".
    static void GenerateFileJson(const std::vector<file>& tree, std::vector<VariantMap>& output);
    static file FileFromJson(const UTILS::KivoJsonParser& element);

  private:
    uint32_t Operation(const std::string& api, const std::string& params, const char* label);

    void ListingJob(uint32_t seq, const UTILS::KivoJsonParser& params);
    void DoGetFileList(uint32_t seq, const std::string& folder_id);
    void OnFolderReply(uint32_t seq,
                       const std::string& folder_id,
                       const std::shared_ptr<request>& listing,
                       uint32_t net_seq,
                       const std::shared_ptr<std::string>& body,
                       uint32_t error);
    void FailListing(uint32_t seq, const std::string& answer);
    void ReportFileList(uint32_t seq);

    std::map<uint32_t, std::shared_ptr<request>> m_request_list;
    std::map<uint32_t, std::shared_ptr<std::vector<file>>> m_file_list;
};

}  // namespace KIVO
