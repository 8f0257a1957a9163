// Page renders of the document library: a 12-slide deck (960 x 540 pt; text,
// vector drawing, an image) at 150 dpi through KIVO::PDF against pdftoppm
// -r 150 on the same file, and a virtual page served from its cache slot
// against its first render into that slot.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "base/crypto/kivo_hex.h"
#include "docsview/pdf/kivo_pdf.h"
#include "docsview/pdf/kivo_pdf_cache_host.h"
#include "docsview/pdf/kivo_pdf_cache_memory.h"
#include "docsview/pdf/kivo_pdf_codes.h"
#include "docsview/pdf/kivo_pdf_document.h"
#include "docsview/sdk/kivo_docs_builtins.h"
#include "docsview/sdk/kivo_docs_cache_directory.h"
#include "testing/child_process.h"
#include "testing/temp_directory.h"
#include "bench/qt_benchmark_main.h"

namespace {

constexpr const char* kDeckId = "benchdeck";
constexpr int kSlides = 12;
constexpr int kWidth = 2000;   // 960 pt at 150 dpi
constexpr int kHeight = 1125;  // 540 pt at 150 dpi

struct Deck {
    kivo::testing::TempDirectory folder{"docs_pages_bench"};
    bool ok = false;

    Deck() {
        const auto builtins = KIVO::DocsBuiltins();
        kivo::testing::ChildProcess script(
            "/usr/bin/python3",
            {std::string(KIVO_DOCS_TESTS_DIR) + "/page_files.py", "--deck",
             folder.path() + "/" + kDeckId,
             KIVO::UTILS::KivoBinToHexString(builtins->file_key.data(), 16).c_str(),
             KIVO::UTILS::KivoBinToHexString(builtins->file_iv.data(), 16).c_str()});
        std::string line;
        ok = script.ReadLine(&line, 60000) && line == "ok" && script.Stop();
        KIVO::SetDocsCacheDirectory(folder.path().c_str());
    }
    std::string Plain() const { return folder.path() + "/" + kDeckId + "/deck-plain.pdf"; }
};

Deck& TheDeck() {
    static Deck deck;
    return deck;
}

const KIVO::EncryptInfo kHead{1024};

void BM_DeckPages_Kivo(benchmark::State& state) {
    if (!TheDeck().ok) {
        state.SkipWithError("no deck");
        return;
    }
    KIVO::PDF pdf("deck.pdf", kDeckId, &kHead);
    if (pdf.Init() != KIVO::kPdfSuccess) {
        state.SkipWithError("deck does not open");
        return;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    for (auto _ : state) {
        for (int page = 0; page < kSlides; ++page) {
            unsigned char* buffer = pixels.data();
            uint32_t length = 0;
            if (pdf.LoadPage(buffer, length, page, kWidth, kHeight, kWidth, kHeight, 0, 0) !=
                KIVO::kPdfSuccess) {
                state.SkipWithError("render failed");
                return;
            }
            benchmark::DoNotOptimize(pixels.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kSlides);
}
BENCHMARK(BM_DeckPages_Kivo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DeckPages_Ref(benchmark::State& state) {
    if (!TheDeck().ok) {
        state.SkipWithError("no deck");
        return;
    }
    kivo::testing::TempDirectory out("docs_pages_ppm");
    const std::string command =
        "pdftoppm -r 150 '" + TheDeck().Plain() + "' '" + out.path() + "/page'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("pdftoppm failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kSlides);
}
BENCHMARK(BM_DeckPages_Ref)->Unit(benchmark::kMillisecond)->UseRealTime();

class NoHost : public KIVO::KivoPdfCacheHost {
  public:
    bool GetRGBARevert() override { return false; }
    uint32_t GetMaxVirtualPageSize() override { return 37748736; }
    void ResetSplitSize(int32_t, int32_t) override {}
    void Download(const KIVO::PdfPageFileRequest&) override {}
    void PreDownload(const std::vector<std::string>&, const std::string&, const std::string&,
                     const std::string&) override {}
};

// One slide as a document of one virtual page, rendered at 150 dpi.
struct Slide {
    NoHost host;
    std::unique_ptr<KIVO::KivoPdf> pdf;
    KIVO::KivoPdfCacheMemory memory{kWidth * kHeight * 4, false, ""};
    PdfVirtualPage page;
    float rate = 0;

    Slide() {
        KIVO::PdfPage source;
        source.page_num = 1;
        source.width = 960;
        source.height = 540;
        source.sub_file_name = "deck.pdf";
        source.encrypt = kHead;
        pdf.reset(new KIVO::KivoPdf(&host, kDeckId, "deck.pdf", 1, 1, {source}, {640, 840}));
        std::vector<PdfVirtualPage> pages;
        pdf->GetVirtualPages(pages);
        page = pages.at(0);
        rate = static_cast<float>(kWidth) / 960.0f;
        memory.RefreshCache(kWidth * kHeight * 4, rate);
    }
    bool Render() {
        unsigned char* slot = memory.GetVirtualPageCacheAddress(page);
        uint32_t length = 0;
        _tagKIVOSIZE size;
        return slot && pdf->LoadVirtualPage(1, rate, kWidth * kHeight * 4, slot, length, size) == 1;
    }
};

void BM_SlotPage_Kivo(benchmark::State& state) {
    if (!TheDeck().ok) {
        state.SkipWithError("no deck");
        return;
    }
    Slide slide;
    if (!slide.Render()) {
        state.SkipWithError("render failed");
        return;
    }
    for (auto _ : state) {
        VirtualPageImage image;
        benchmark::DoNotOptimize(slide.memory.GetVirtualPageCache(1, image));
        benchmark::DoNotOptimize(image.pixels);
    }
}
BENCHMARK(BM_SlotPage_Kivo)->UseRealTime();

void BM_SlotPage_Ref(benchmark::State& state) {
    if (!TheDeck().ok) {
        state.SkipWithError("no deck");
        return;
    }
    Slide slide;
    for (auto _ : state) {
        slide.memory.SetVirtualPageCacheNum(1);
        if (!slide.Render()) {
            state.SkipWithError("render failed");
            return;
        }
    }
}
BENCHMARK(BM_SlotPage_Ref)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Pages paint in place as under the library's callers: with a
    // QGuiApplication, off screen.
    return RunQtBenchmarks<QGuiApplication>(argc, argv);
}
