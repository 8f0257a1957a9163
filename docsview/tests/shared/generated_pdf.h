// A small page file made in memory: one page per colour (200 x 100 pt unless
// another size is given), each filled with it. A comment keeps the file above
// the size the transfer engine serves from its cache without asking again.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace docs_testing {

struct PageColour {
    double r, g, b;  // 0..1, as a PDF fill colour
};

// `padding` bytes of comment set the file's size (the default keeps it above
// the cache rule's 1024 bytes).
inline std::string FilledPagesPdf(const std::vector<PageColour>& pages, size_t padding = 1200,
                                  int width = 200, int height = 100) {
    const size_t count = pages.size();
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
    std::string kids;
    for (size_t i = 0; i < count; ++i) {
        const size_t page = 3 + 2 * i;
        kids += std::to_string(page) + " 0 R ";
        char content[96];
        std::snprintf(content, sizeof(content), "%.3f %.3f %.3f rg 0 0 %d %d re f\n",
                      pages[i].r, pages[i].g, pages[i].b, width, height);
        const std::string text = content;
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) +
                          " " + std::to_string(height) + "] /Contents " +
                          std::to_string(page + 1) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text +
                          "endstream");
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>";
    std::string pdf = "%PDF-1.4\n%" + std::string(padding, 'k') + "\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    const std::string size = std::to_string(objects.size() + 1);
    pdf += "xref\n0 " + size + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[24];
        std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + size + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
           "\n%%EOF\n";
    return pdf;
}

}  // namespace docs_testing
