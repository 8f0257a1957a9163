// The ids by which the cloud disk names the top folder of the shared
// (enterprise) and of the personal disk.
#pragma once

constexpr char kKivoDocumentSharedFolderRoot[] = "folder_root";
constexpr char kKivoDocumentPersonalFolderRoot[] = "personal_root";
