#include "datacenter/kernel/modules/cloud_disk/kivo_halla_cloud_disk.h"

#include <rapidjson/document.h>

#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/cloud_disk/cloud_disk_request.h"
#include "datacenter/kernel/modules/common/room_family_request.h"
#include "datacenter/kernel/modules/room/room_request_reply.h"
#include "datacenter/kernel/request/kivo_json_members.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/result/kivo_result_map.h"

namespace KIVO {
namespace {

const char kListFolder[] = "/cloud_disk/list_folder";
const char kTreeLabel[] = "CLOUD_DISK_get_folder_content";

// The caller's parameters without "file_id" when that is a non-empty text,
// member order kept.
std::string ParamsWithoutRootId(const UTILS::KivoJsonParser& params, std::string& root_id) {
    root_id.clear();
    std::shared_ptr<rapidjson::Document> doc = params.IsValid() ? params.GetDoc() : nullptr;
    if (!doc || !doc->IsObject())
        return std::string();
    auto member = doc->FindMember("file_id");
    if (member != doc->MemberEnd() && member->value.IsString())
        root_id.assign(member->value.GetString(), member->value.GetStringLength());
    if (!root_id.empty())
        doc->EraseMember(member);
    kivo::strutf8 text = GetStringFromJson(*doc);
    return std::string(text.c_str(), text.size());
}

}  // namespace

void KivoHallaCloudDisk::RegisterRouterFunctions() {
    using Handler = uint32_t (KivoHallaCloudDisk::*)(const std::string&, const std::string&);
    static const struct {
        const char* api;
        Handler handler;
    } kOperations[] = {
        {"/cloud_disk/bind_file", &KivoHallaCloudDisk::_bind_file},
        {"/cloud_disk/create_folder", &KivoHallaCloudDisk::_create_folder},
        {"/cloud_disk/delete", &KivoHallaCloudDisk::_delete},
        {"/cloud_disk/get_info", &KivoHallaCloudDisk::_get_info},
        {"/cloud_disk/list_folder", &KivoHallaCloudDisk::_list_folder},
        {"/cloud_disk/move", &KivoHallaCloudDisk::_move},
        {"/cloud_disk/rename", &KivoHallaCloudDisk::_rename},
        {"/cloud_disk/get_folder_content", &KivoHallaCloudDisk::_get_folder_content},
    };
    for (const auto& entry : kOperations) {
        const Handler handler = entry.handler;
        RegisterRouterFunction(entry.api,
                               [this, handler](const std::string& api, const std::string& params) {
                                   return (this->*handler)(api, params);
                               });
    }
}

uint32_t KivoHallaCloudDisk::Operation(const std::string& api,
                                       const std::string& params,
                                       const char* label) {
    const std::string log_label(label);
    return PostCloudDiskRequest(api, params, [log_label](const CloudDiskCall& call) {
        RunCloudDiskRequestJob(call, log_label);
    });
}

uint32_t KivoHallaCloudDisk::_bind_file(const std::string& api, const std::string& params) {
    return Operation(api, params, "CloudDisk_bind_file");
}
uint32_t KivoHallaCloudDisk::_create_folder(const std::string& api, const std::string& params) {
    return Operation(api, params, "CloudDisk_create_folder");
}
uint32_t KivoHallaCloudDisk::_delete(const std::string& api, const std::string& params) {
    return Operation(api, params, "CloudDisk_delete");
}
uint32_t KivoHallaCloudDisk::_get_info(const std::string& api, const std::string& params) {
    return Operation(api, params, "CloudDisk_get_info");
}
uint32_t KivoHallaCloudDisk::_list_folder(const std::string& api, const std::string& params) {
    return Operation(api, params, "CloudDisk_list_folder");
}
uint32_t KivoHallaCloudDisk::_move(const std::string& api, const std::string& params) {
    return Operation(api, params, "CloudDisk_move");
}
uint32_t KivoHallaCloudDisk::_rename(const std::string& api, const std::string& params) {
    return Operation(api, params, "CloudDisk_rename");
}

uint32_t KivoHallaCloudDisk::_get_folder_content(const std::string& api,
                                                 const std::string& params) {
    return PostCloudDiskRequest(api, params, [this](const CloudDiskCall& call) {
        ListingJob(call.request.seq, call.params);
    });
}

void KivoHallaCloudDisk::ListingJob(uint32_t seq, const UTILS::KivoJsonParser& params) {
    auto listing = std::make_shared<request>();
    listing->fields = CloudDiskCommonFields(params);
    listing->params = ParamsWithoutRootId(params, listing->root_id);
    m_request_list[seq] = listing;
    m_file_list[seq] = std::make_shared<std::vector<file>>();
    DoGetFileList(seq, listing->root_id);
}

void KivoHallaCloudDisk::DoGetFileList(uint32_t seq, const std::string& folder_id) {
    auto found = m_request_list.find(seq);
    if (found == m_request_list.end()) {
        HALLADC_ERROR("DoGetFileList lost m_request_list[%u]", seq);
        return;
    }
    if (m_file_list.find(seq) == m_file_list.end()) {
        HALLADC_ERROR("DoGetFileList lost m_file_list[%u]", seq);
        return;
    }
    std::shared_ptr<request> listing = found->second;
    listing->requested.insert(folder_id);
    VariantMap fields = listing->fields;
    fields["file_id"] = folder_id;
    const std::string body = BuildCloudDiskBody(seq, listing->params, fields, true);
    RoomFamilySend(kListFolder, kivo::strutf8(body.c_str(), body.size()),
                   [this, seq, folder_id, listing](
                       uint32_t net_seq, std::shared_ptr<std::string> reply, uint32_t error) {
                       OnFolderReply(seq, folder_id, listing, net_seq, reply, error);
                   });
}

void KivoHallaCloudDisk::OnFolderReply(uint32_t seq,
                                       const std::string& folder_id,
                                       const std::shared_ptr<request>& listing,
                                       uint32_t net_seq,
                                       const std::shared_ptr<std::string>& body,
                                       uint32_t error) {
    RoomReplyOutcome outcome = ReadRoomReply(kTreeLabel, seq, net_seq, error, body);
    if (!outcome.success) {
        RoomAppErrorStep("DoGetFileList", seq, net_seq, outcome);
        FailListing(seq, RoomErrorResult(outcome));
        return;
    }
    auto tree = m_file_list.find(seq);
    if (tree == m_file_list.end()) {
        HALLADC_ERROR("DoGetFileList lost m_file_list[%u]", seq);
        return;
    }
    InsertToFileList(*tree->second, folder_id, outcome.reply["data"]["list"], listing->root_id);
    const std::string next = CheckFileList(*tree->second, listing->requested);
    if (next.empty())
        ReportFileList(seq);
    else
        DoGetFileList(seq, next);
}

void KivoHallaCloudDisk::FailListing(uint32_t seq, const std::string& answer) {
    HALLADC_WARN("DoGetFileList request faild,remove m_request_list[%u]", seq);
    m_request_list.erase(seq);
    m_file_list.erase(seq);
    DeliverRoomResult(seq, kListFolder, answer);
}

void KivoHallaCloudDisk::ReportFileList(uint32_t seq) {
    auto tree = m_file_list.find(seq);
    if (tree == m_file_list.end()) {
        HALLADC_ERROR("ReportFileList lost m_file_list[%u]", seq);
        return;
    }
    std::vector<VariantMap> list;
    GenerateFileJson(*tree->second, list);
    VariantMap data;
    data["count"] = static_cast<int>(tree->second->size());
    data["list"] = list;
    VariantMap answer = BuildRetJson(0);
    answer["data"] = data;
    kivo::strutf8 text = BuildReqFromVariantMap(answer, true, 0);
    DeliverRoomResult(seq, kListFolder, std::string(text.c_str(), text.size()));
    m_request_list.erase(seq);
    m_file_list.erase(seq);
}

}  // namespace KIVO
