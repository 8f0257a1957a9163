// The folder-tree steps of KivoHallaCloudDisk: merging one folder's entries,
// choosing the next folder, writing the tree.
#include "datacenter/kernel/modules/cloud_disk/kivo_halla_cloud_disk.h"

namespace KIVO {

KivoHallaCloudDisk::file KivoHallaCloudDisk::FileFromJson(const UTILS::KivoJsonParser& element) {
    file record;
    if (element.HasMember("parent_file_id"))
        record.parent_file_id = static_cast<std::string>(element["parent_file_id"]);
    if (element.HasMember("file_id"))
        record.file_id = static_cast<std::string>(element["file_id"]);
    if (element.HasMember("file_name"))
        record.file_name = static_cast<std::string>(element["file_name"]);
    if (element.HasMember("kivodocs_file_id"))
        record.kivodocs_file_id = static_cast<std::string>(element["kivodocs_file_id"]);
    if (element.HasMember("file_type"))
        record.file_type = static_cast<unsigned long long>(element["file_type"]);
    if (element.HasMember("file_size"))
        record.file_size = static_cast<unsigned long long>(element["file_size"]);
    if (element.HasMember("creator_id"))
        record.creator_id = static_cast<unsigned long long>(element["creator_id"]);
    if (element.HasMember("create_timestamp"))
        record.create_timestamp = static_cast<unsigned long long>(element["create_timestamp"]);
    if (element.HasMember("update_timestamp"))
        record.update_timestamp = static_cast<unsigned long long>(element["update_timestamp"]);
    if (element.HasMember("status"))
        record.status = static_cast<int>(element["status"]);
    if (element.HasMember("is_ppt_animation"))
        record.is_ppt_animation = static_cast<bool>(element["is_ppt_animation"]);
    return record;
}

namespace {

void AppendEntries(std::vector<KivoHallaCloudDisk::file>& to,
                   const UTILS::KivoJsonParser& entries) {
    const unsigned count = entries.GetSize();
    for (unsigned i = 0; i < count; ++i)
        to.push_back(KivoHallaCloudDisk::FileFromJson(entries[i]));
}

// The folder step of the merge: below the top level only folder ids count.
bool InsertIntoFolders(std::vector<KivoHallaCloudDisk::file>& tree,
                       const std::string& folder_id,
                       const UTILS::KivoJsonParser& entries) {
    for (KivoHallaCloudDisk::file& record : tree) {
        if (!record.IsFolder())
            continue;
        if (record.file_id == folder_id) {
            if (entries.GetSize() == 0)
                record.listed_empty = true;
            else
                AppendEntries(record.list, entries);
            return true;
        }
        if (InsertIntoFolders(record.list, folder_id, entries))
            return true;
    }
    return false;
}

}  // namespace

bool KivoHallaCloudDisk::InsertToFileList(std::vector<file>& tree,
                                          const std::string& folder_id,
                                          const UTILS::KivoJsonParser& entries,
                                          const std::string& root_id) {
    if (folder_id == root_id) {
        AppendEntries(tree, entries);
        return true;
    }
    return InsertIntoFolders(tree, folder_id, entries);
}

std::string KivoHallaCloudDisk::CheckFileList(const std::vector<file>& tree,
                                              const std::set<std::string>& requested) {
    for (const file& record : tree) {
        if (!record.IsFolder())
            continue;
        const bool listed = record.IsListed() || requested.count(record.file_id) != 0;
        std::string next = listed ? CheckFileList(record.list, requested) : record.file_id;
        if (!next.empty())
            return next;
    }
    return std::string();
}

void KivoHallaCloudDisk::GenerateFileJson(const std::vector<file>& tree,
                                          std::vector<VariantMap>& output) {
    for (const file& record : tree) {
        VariantMap item;
        item["parent_file_id"] = record.parent_file_id;
        item["file_id"] = record.file_id;
        item["file_name"] = record.file_name;
        item["kivodocs_file_id"] = record.kivodocs_file_id;
        item["file_type"] = record.file_type;
        item["file_size"] = record.file_size;
        item["creator_id"] = record.creator_id;
        item["create_timestamp"] = record.create_timestamp;
        item["update_timestamp"] = record.update_timestamp;
        item["status"] = record.status;
        item["is_ppt_animation"] = record.is_ppt_animation;
        if (record.IsFolder()) {
            std::vector<VariantMap> entries;
            GenerateFileJson(record.list, entries);
            item["list"] = entries;
        }
        output.push_back(item);
    }
}

}  // namespace KIVO
