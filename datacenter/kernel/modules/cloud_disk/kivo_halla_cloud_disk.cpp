#include "datacenter/kernel/modules/cloud_disk/kivo_halla_cloud_disk.h"

namespace KIVO {

void KivoHallaCloudDisk::RegisterRouterFunctions() {
    using Operation = uint32_t (KivoHallaCloudDisk::*)(const std::string&, const std::string&);
    static const struct {
        const char* api;
        Operation operation;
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
        const Operation operation = entry.operation;
        RegisterRouterFunction(
            entry.api, [this, operation](const std::string& api, const std::string& params) {
                return (this->*operation)(api, params);
            });
    }
}

uint32_t KivoHallaCloudDisk::_bind_file(const std::string& api, const std::string& params) {
    return StubExecute(api, params);
}
uint32_t KivoHallaCloudDisk::_create_folder(const std::string& api, const std::string& params) {
    return StubExecute(api, params);
}
uint32_t KivoHallaCloudDisk::_delete(const std::string& api, const std::string& params) {
    return StubExecute(api, params);
}
uint32_t KivoHallaCloudDisk::_get_info(const std::string& api, const std::string& params) {
    return StubExecute(api, params);
}
uint32_t KivoHallaCloudDisk::_list_folder(const std::string& api, const std::string& params) {
    return StubExecute(api, params);
}
uint32_t KivoHallaCloudDisk::_move(const std::string& api, const std::string& params) {
    return StubExecute(api, params);
}
uint32_t KivoHallaCloudDisk::_rename(const std::string& api, const std::string& params) {
    return StubExecute(api, params);
}
uint32_t KivoHallaCloudDisk::_get_folder_content(const std::string& api,
                                                 const std::string& params) {
    return StubExecute(api, params);
}

}  // namespace KIVO
