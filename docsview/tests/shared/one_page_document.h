// A converted one-page document as the document fake serves it: its page
// file (the PDF `pdf`, its first 16 bytes enciphered under the file key) at
// `page_path` with a fresh "auth_key", and the access record of `file_id`
// naming it (200 x 100 points), with the uploaded original at
// `original_path` where one is given. For tests that route the fake's file
// key (RouteApplication, or the "file_key" command).
#pragma once

#include <ctime>
#include <string>

#include "base/crypto/kivo_base64.h"
#include "testing/doc_service.h"

namespace docs_testing {

inline void ServeOnePageDocument(kivo::testing::DocService& fake, const std::string& file_id,
                                 const std::string& name, const std::string& pdf,
                                 const std::string& page_path,
                                 const std::string& original_path = std::string()) {
    fake.Call("{\"cmd\":\"static\",\"path\":\"" + page_path + "\",\"b64\":\"" +
              KIVO::UTILS::KivoBase64Encode(pdf.data(), static_cast<unsigned>(pdf.size())) +
              "\",\"content_size\":16,\"behaviours\":[]}");
    const std::string original =
        original_path.empty() ? std::string()
                              : ",\"original_file_urls\":[\"{base}" + original_path + "\"]";
    fake.Call("{\"cmd\":\"access\",\"file_id\":\"" + file_id +
              "\",\"reply\":{\"file_type\":8,\"expect_file_type\":8,\"file_hash\":"
              "\"00112233445566778899aabbccddeeff\",\"file_name\":\"" + name +
              "\",\"split_file_list\":[{\"file_name\":\"" + name + "\",\"file_size\":" +
              std::to_string(pdf.size()) +
              ",\"page_count\":1,\"split_data\":[{\"page_data\":[[200,100,0,1]],"
              "\"encrypt_data\":{\"content_size\":16,\"method\":1},"
              "\"file_urls\":[\"{base}" + page_path + "?auth_key=" +
              std::to_string(std::time(nullptr)) + "-0-0-md5\"]}]}]" + original + "}}");
}

}  // namespace docs_testing
