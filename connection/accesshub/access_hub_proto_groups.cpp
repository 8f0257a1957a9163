#include "connection/accesshub/access_hub_proto_groups.h"

#include <utility>
#include <vector>

namespace KIVO {
namespace CONNECTION {

KivoNetAgentAddressInfo AccessHubUpdateFromProto(
    const std::string& random_text,
    const std::string& secret_text,
    const google::protobuf::RepeatedPtrField<proto::AccesshubDispatchGroup>& groups,
    const google::protobuf::RepeatedField<uint32_t>& ports) {
    KivoNetAgentAddressInfo update;
    update.random_text = random_text;
    update.secret_text = secret_text;
    for (const auto& group : groups) {
        NetAgentAddressGroup entry;
        entry.name = group.name();
        entry.quic_addresses.assign(group.quic_addresses().begin(), group.quic_addresses().end());
        entry.tcp_addresses.assign(group.tcp_addresses().begin(), group.tcp_addresses().end());
        update.groups.push_back(std::move(entry));
    }
    AppendOptPortsGroup(std::vector<uint32_t>(ports.begin(), ports.end()), &update.groups);
    return update;
}

}  // namespace CONNECTION
}  // namespace KIVO
