/*
 * Builds a text to compare with an earlier one, by appending one "path=value;" entry for each
 * source in a fixed order. The paths are part of the text, so pointing an environment variable
 * elsewhere changes it too. Nothing is cached here: each call looks at the files again.
 */
#include "platform/strata_engine/src/pcm_hints_signature.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace kivo {
namespace strata {
namespace {

// A file or folder: its inode, size and change time, or that it is missing.
void AddEntry(const std::string& path, std::string* signature) {
    struct stat info;
    *signature += path;
    // Any failure of stat counts as missing, so a file that appears later changes the text.
    if (stat(path.c_str(), &info) != 0) {
        *signature += "=none;";
        return;
    }
    *signature += '=' + std::to_string(info.st_ino) + ':' + std::to_string(info.st_size) + ':' +
                  std::to_string(info.st_mtim.tv_sec) + '.' + std::to_string(info.st_mtim.tv_nsec) +
                  ';';
}

// A file of /proc tells no change time: its text stands for itself.
void AddText(const std::string& path, std::string* signature) {
    std::ifstream file(path);
    *signature += path + '=';
    // A file that cannot be opened adds no text, leaving just "path=;".
    signature->append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    *signature += ';';
}

// An unset variable and an empty one give the same result.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string PcmHintsSignature() {
    std::string signature;
    AddEntry("/dev/snd", &signature);
    AddText("/proc/asound/cards", &signature);
    const std::string config = Environment("ALSA_CONFIG_PATH");
    AddEntry(config.empty() ? "/usr/share/alsa/alsa.conf" : config, &signature);
    AddEntry("/usr/share/alsa/alsa.conf.d", &signature);
    AddEntry("/etc/alsa/conf.d", &signature);
    AddEntry("/etc/asound.conf", &signature);
    const std::string home = Environment("HOME");
    if (!home.empty()) {
        AddEntry(home + "/.asoundrc", &signature);
    }
    const std::string xdg = Environment("XDG_CONFIG_HOME");
    if (!xdg.empty() || !home.empty()) {
        // XDG_CONFIG_HOME wins over HOME. With only HOME=/home/a the path is
        // /home/a/.config/alsa/asoundrc.
        AddEntry((xdg.empty() ? home + "/.config" : xdg) + "/alsa/asoundrc", &signature);
    }
    return signature;
}

}  // namespace strata
}  // namespace kivo
