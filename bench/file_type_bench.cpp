// The cloud disk's file type of a local file (the MIME type by name and
// content, through the MIME database) against libmagic's MIME type of the
// same files (content only), over 1,000 sample files of ten kinds.
#include <benchmark/benchmark.h>
#include <magic.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "interfaces/services/cloud_disk/it_cloud_disk_service.h"

namespace {

// Points at a local of main, so it is valid only while main runs.
QTemporaryDir* g_folder = nullptr;
QStringList g_files;

void writeSamples() {
    // The explicit length keeps the bytes past the first zero, where the constructor taking just a
    // pointer would stop. The three Office kinds share this head, so the name is what tells them
    // apart.
    const QByteArray zip("PK\x03\x04\x14\x00\x06\x00", 8);
    // The mp4 literal is split after \x18 because a hex escape takes every hex digit that follows,
    // and the f of ftyp is one.
    const struct {
        const char* suffix;
        QByteArray head;
    } kinds[] = {
        {"pptx", zip},
        {"docx", zip},
        {"xlsx", zip},
        {"pdf", "%PDF-1.4\n%\xE2\xE3\n1 0 obj\n"},
        {"png", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)},
        {"txt", "plain words of a note\n"},
        {"html", "<!DOCTYPE html><html><body>x</body></html>\n"},
        {"mp3", QByteArray("ID3\x03\0\0\0\0\0\0", 10)},
        {"mp4", QByteArray("\0\0\0\x18"
                           "ftypmp42\0\0\0\0mp42isom",
                           24)},
        {"bin", QByteArray("\x01\x02\x03\xFF\xFE\0\x07", 7)},
    };
    // The index picks both kind and filler: file 27 is of kind 7 (mp3) and filled with 'b'. Each
    // kind gets 100 files.
    for (int i = 0; i < 1000; ++i) {
        const auto& kind = kinds[i % 10];
        const QString path = g_folder->filePath(QStringLiteral("f%1.%2").arg(i).arg(kind.suffix));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(kind.head + QByteArray(512, static_cast<char>('a' + i % 26)));
        g_files << path;
    }
}

void BM_FileType_Kivo(benchmark::State& state) {
    for (auto _ : state) {
        int bits = 0;
        for (const QString& path : g_files)
            bits |= ITCloudDiskService::detectFileType(path);
        benchmark::DoNotOptimize(bits);
    }
    state.SetItemsProcessed(state.iterations() * g_files.size());
}
BENCHMARK(BM_FileType_Kivo)->Unit(benchmark::kMillisecond);

void BM_FileType_Ref(benchmark::State& state) {
    magic_t cookie = magic_open(MAGIC_MIME_TYPE);
    magic_load(cookie, nullptr);
    // The names are encoded and the database is loaded before the timed loop, so only the lookups
    // are measured.
    std::vector<QByteArray> paths;
    for (const QString& path : g_files)
        paths.push_back(QFile::encodeName(path));
    for (auto _ : state) {
        size_t length = 0;
        for (const QByteArray& path : paths) {
            const char* type = magic_file(cookie, path.constData());
            // magic_file returns null on an error; such a file adds 0.
            length += type ? std::char_traits<char>::length(type) : 0;
        }
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * g_files.size());
    magic_close(cookie);
}
BENCHMARK(BM_FileType_Ref)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out because the samples must exist before the benchmarks run and stay until they end:
// folder deletes them when it goes out of scope.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    g_folder = &folder;
    writeSamples();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
