// KIVO::KivoHallaPlugin: the "/plugin" module. Every name under the prefix
// goes to the room service under the path of the current room family
// ("/plugin/x" in a large class becomes "/large_room/plugin/x"), and is
// answered under that path; see KivoHallaPassThrough.
#pragma once

#include <string>

#include "datacenter/kernel/modules/common/room_family_pass_through.h"

namespace KIVO {

// The room family's prefix of a meeting type: 1 and 4 "/meeting_room",
// 2 "/live_room", 3 "/edu_1v1_room", 5 "/large_room"; "" for any other.
const char* PluginPrefixOfMeetingType(int type);

class KivoHallaPlugin : public KivoHallaPassThrough {
  public:
    KivoHallaPlugin() : KivoHallaPassThrough("KivoAppPlugin_Api") {}

  protected:
    // Puts the current room family's prefix in front of the name.
    void FixAPI(std::string& api) override;
};

}  // namespace KIVO
