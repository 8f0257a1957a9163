// What an upload needs to know of a local file: its size in 64 bits and the
// MD5 of its contents, and the conversion target of its type and render
// type. Any thread.
#pragma once

#include <cstdint>
#include <string>

namespace KIVO {

// False when the file cannot be examined, opened or read; `size` is read
// before any byte, so a huge file is refused by its size without hashing.
bool GetFileSize64(const std::string& path, int64_t& size);
bool GetFileMD5(const std::string& path, std::string& hex);

// The type the service converts into, or kDocRenderRefused.
int32_t ExpectedFileType(int32_t render_type, int32_t file_type);

}  // namespace KIVO
