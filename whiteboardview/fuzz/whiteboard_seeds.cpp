// Writes the whiteboard targets' seeds with the library's own writer:
// whiteboard_fuzz_seeds <folder> makes <folder>/<target>/<n>.
#include <string>
#include <vector>

#include "service/whiteboard/kivo_whiteboard_content.h"
#include "sorvelbase/fuzz/seed_files.h"

namespace {

using namespace KIVOWHITEBOARDVIEW;

// The first byte picks the reader: 0 a board's content, 1 an extra text.
std::vector<std::string> ContentSeeds() {
    KivoWhiteboardAttribute plain;
    plain.pageCount = 3;
    KivoWhiteboardAttribute document;
    document.mode = kWhiteboardModeDocument;
    document.pageCount = 12;
    document.fileId = QStringLiteral("f-81");
    document.fileName = QStringLiteral("第一课.pptx");
    document.fileType = 4;
    std::vector<std::string> seeds;
    for (const KivoWhiteboardAttribute& board : {plain, document})
        seeds.push_back(std::string(1, '\0') + whiteboardContentJson(board).toStdString());
    seeds.push_back(std::string(1, '\1') + R"({"H5_target":{"p":2,"s":5},"clicked":["e1"]})");
    return seeds;
}

}  // namespace

int main(int argc, char** argv) {
    return kivo_fuzz::seedToolMain(argc, argv, {{"whiteboard_content_fuzzer", ContentSeeds()}});
}
