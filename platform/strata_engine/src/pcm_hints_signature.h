// What ALSA's PCM hints depend on, as one text that changes whenever any of
// it does: the sound cards' nodes (/dev/snd), the card list of
// /proc/asound/cards, and the configuration files and folders ALSA reads
// (ALSA_CONFIG_PATH or alsa.conf, its conf.d folders, /etc/asound.conf and
// the user's asoundrc). Reading the hints parses the whole configuration
// again; while this text stays, the hints read before still hold. Any
// thread.
#pragma once

#include <string>

namespace kivo {
namespace strata {

std::string PcmHintsSignature();

}  // namespace strata
}  // namespace kivo
