// Turns the address fields that dispatch replies and redirects share into a
// fresh dispatch result (other texts empty). Internal to the access-hub messages.
#pragma once

#include <string>

#include "accesshub.pb.h"
#include "connection/accesshub/access_hub_address_groups.h"

namespace KIVO {
namespace CONNECTION {

KivoNetAgentAddressInfo AccessHubUpdateFromProto(
    const std::string& random_text,
    const std::string& secret_text,
    const google::protobuf::RepeatedPtrField<proto::AccesshubDispatchGroup>& groups,
    const google::protobuf::RepeatedField<uint32_t>& ports);

}  // namespace CONNECTION
}  // namespace KIVO
