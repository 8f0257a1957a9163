// The document library beside the room client end to end: the demo
// quick-joins against testing/fakes/local_services.py, the room opens the
// whiteboard library and with it the document library with the attend
// reply's "docs_init_token", and the library fetches its preference from the
// services' document service over HTTPS, as the settings file names it; a
// generated 3-page deck uploaded through the C interface then converts
// (status 16), loads and renders its page 1 in that page's colour. The library writes its log
// into the demo's log folder under a name the data centre's log upload
// collects.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVector>

#include <ctime>
#include <fstream>
#include <string>

#include "base/crypto/kivo_base64.h"
#include "base/crypto/kivo_hex.h"
#include "datacenter/kernel/exports/halladc_exports_system.h"
#include "docsview/sdk/kivo_docs_api.h"
#include "docsview/sdk/kivo_docs_builtins.h"
#include "docsview/tests/shared/docs_answers.h"
#include "docsview/tests/shared/generated_pdf.h"
#include "engine/kivo_whiteboard_view_engine.h"
#include "fixtures/demo_session.h"
#include "fixtures/local_services_fixture.h"
#include "testing/qt_wait.h"

namespace {

using docs_testing::Answer;

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
constexpr char kFileId[] = "f-deck";
// The deck's pages, each filled with its own colour.
const std::vector<docs_testing::PageColour> kPages = {{0, 0.6, 0}, {0.8, 0, 0}, {0, 0, 0.8}};

QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

std::string hex(const std::string& bytes) {
    return KIVO::UTILS::KivoBinToHexString(bytes.data(), static_cast<unsigned>(bytes.size()))
        .c_str();
}

// The services' document service set up for one upload of `pdf` (its
// preference is the services' own, kept for each application): the get_token
// sign, the page-file key, an upload through its file
// store that converts at once, and the access reply of the converted deck.
void prepareDocumentService(demo_test::LocalServicesFixture& services,
                            const QString& origin,
                            const QString& signHex,
                            const std::string& pdf,
                            int pages) {
    const KIVO::KivoDocsBuiltins docs = KIVO::DefaultDocsBuiltins();
    services.call({{"cmd", "docs.docs_sign"}, {"sign_hex", signHex.left(32)}});
    services.call({{"cmd", "docs.file_key"},
                   {"key_hex", QString::fromStdString(hex(docs.file_key.substr(0, 16)))},
                   {"iv_hex", QString::fromStdString(hex(docs.file_iv.substr(0, 16)))}});
    services.call({{"cmd", "docs.sfs"}, {"path", "/sfs/upload"}, {"status", 200}});
    services.call({{"cmd", "docs.conversion"},
                   {"hash_status", 1},
                   {"upload", "sfs"},
                   {"sfs_api", origin + "/sfs/upload"},
                   {"cvt_status", 16},
                   {"file_id", kFileId}});
    services.call({{"cmd", "docs.static"},
                   {"path", "/files/deck.pdf"},
                   {"b64", QString::fromStdString(KIVO::UTILS::KivoBase64Encode(
                               pdf.data(), static_cast<unsigned>(pdf.size())))},
                   {"content_size", 16}});
    const QJsonObject part{
        {"page_data", QJsonArray{QJsonArray{200, 100, 0, pages}}},
        {"encrypt_data", QJsonObject{{"content_size", 16}, {"method", 1}}},
        {"file_urls", QJsonArray{QStringLiteral("{base}/files/deck.pdf?auth_key=%1-0-0-md5")
                                     .arg(static_cast<qint64>(std::time(nullptr)))}}};
    const QJsonObject file{{"file_name", "deck.pdf"},
                           {"file_size", static_cast<qint64>(pdf.size())},
                           {"page_count", pages},
                           {"split_data", QJsonArray{part}}};
    services.call({{"cmd", "docs.access"},
                   {"file_id", kFileId},
                   {"reply", QJsonObject{{"file_type", 8},
                                         {"expect_file_type", 8},
                                         {"file_hash", "00112233445566778899aabbccddeeff"},
                                         {"file_name", "deck.pdf"},
                                         {"split_file_list", QJsonArray{file}}}}});
}

// True when the four bytes are the colour, in either byte order of red and
// blue (the page buffer's order is the host's choice).
bool isColour(const std::vector<uint32_t>& bytes, size_t at, const docs_testing::PageColour& c) {
    auto near = [](uint32_t byte, double value) {
        const int expected = static_cast<int>(value * 255 + 0.5);
        return static_cast<int>(byte) >= expected - 5 && static_cast<int>(byte) <= expected + 5;
    };
    const bool rgb = near(bytes[at], c.r) && near(bytes[at + 2], c.b);
    const bool bgr = near(bytes[at], c.b) && near(bytes[at + 2], c.r);
    return (rgb || bgr) && near(bytes[at + 1], c.g) && bytes[at + 3] >= 250;
}

TEST(DocsLibraryEndToEnd, TheJoinsTokenOpensTheLibraryAndAnUploadedDeckRendersItsFirstPage) {
    demo_test::LocalServicesFixture services;
    ASSERT_TRUE(services.running()) << services.error();
    demo_test::DemoSession demo;
    ASSERT_TRUE(demo.start());
    const QStringList& heard = demo.listener.calls;
    ASSERT_TRUE(demo.waitForLoginDialog(kDeadlineMs));

    // The room starts the library at its attend.
    QVector<int> whiteboardInits;
    QObject receiver;
    QObject::connect(KIVOWHITEBOARDVIEW::KivoWhiteboardViewEngine::instance(),
                     &KIVOWHITEBOARDVIEW::KivoWhiteboardViewEngine::initFinished, &receiver,
                     [&](KIVOWHITEBOARDVIEW::KivoWhiteboardError error) {
                         whiteboardInits.append(error);
                     });

    ASSERT_TRUE(services.scheduleClass(QStringLiteral("730054321")));
    demo.quickJoin(QStringLiteral("730054321"));
    ASSERT_TRUE(demo.waitForJoinOutcome(kDeadlineMs)) << heard.join(" ").toStdString();
    ASSERT_TRUE(heard.contains("join(0)")) << heard.join(" ").toStdString();
    const QJsonArray signatures =
        services.call({{"cmd", "room.app_signatures"}}).value("app_signatures").toArray();
    ASSERT_EQ(signatures.size(), 1);
    const QString signHex = signatures.at(0).toString();

    const QJsonObject settings =
        QJsonDocument::fromJson(readText(services.settingsFile()).toUtf8()).object();
    const QString origin = settings.value("docs_base").toString();
    ASSERT_TRUE(origin.startsWith("https://127.0.0.1:")) << origin.toStdString();
    const std::string pdf = docs_testing::FilledPagesPdf(kPages);
    prepareDocumentService(services, origin, signHex, pdf,
                           static_cast<int>(kPages.size()));

    char logFolderText[1024] = {};
    d827409d83954a85(logFolderText);
    const QString logFolder = QString::fromUtf8(logFolderText);
    ASSERT_FALSE(logFolder.isEmpty());
    const QDir home(services.homePath());

    docs_testing::Answers answers;
    auto heardAnswer = [&answers](int slot, uint32_t seq, int status, Answer* out) {
        return kivo_testing::waitUntil([&] { return answers.Find(slot, seq, status, out); },
                                       kDeadlineMs);
    };
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !whiteboardInits.isEmpty(); }, kDeadlineMs));
    ASSERT_EQ(whiteboardInits, QVector<int>{0})
        << QJsonDocument(services.call({{"cmd", "docs.requests"}})).toJson().toStdString();
    // The test hears the library's answers from here on, in the room's place.
    answers.Listen();
    Answer answer{};

    const std::string deck = home.filePath("deck.pdf").toStdString();
    std::ofstream(deck, std::ios::binary) << pdf;
    const uint32_t upload = kivo_docs_upload(deck.c_str(), 1, "");
    ASSERT_TRUE(heardAnswer(docs_testing::kConvertAnswer, upload, 16, &answer));
    EXPECT_EQ(answer.code, 0);
    EXPECT_EQ(answer.text, kFileId);

    const uint32_t load = kivo_docs_load(kFileId, "");
    ASSERT_TRUE(heardAnswer(docs_testing::kLoadAnswer, load, -1, &answer));
    EXPECT_EQ(answer.code, 0);
    EXPECT_EQ(answer.count, 1);
    EXPECT_EQ(answer.status, static_cast<int>(kPages.size()));

    const KivoDocsPageRequest first{1, 1.0f, 0};
    const uint32_t page = kivo_docs_get_page_image(kFileId, &first);
    ASSERT_TRUE(heardAnswer(docs_testing::kPageAnswer, page, 1, &answer));
    EXPECT_EQ(answer.code, 0);
    const size_t probes = docs_testing::Answers::ProbePoints().size();
    ASSERT_EQ(answer.probes.size(), 4 * probes);
    for (size_t i = 0; i < probes; ++i) {
        EXPECT_TRUE(isColour(answer.probes, 4 * i, kPages[0]))
            << "probe " << i << ": " << answer.probes[4 * i] << " " << answer.probes[4 * i + 1]
            << " " << answer.probes[4 * i + 2] << " " << answer.probes[4 * i + 3];
        EXPECT_FALSE(isColour(answer.probes, 4 * i, kPages[1]));
    }
    kivo_docs_uninit();

    // The library's log, where the data centre's log upload looks for it.
    const QString logName = QStringLiteral("kivodocslog1.txt");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return QFileInfo(QDir(logFolder).filePath(logName)).size() > 0; }, kDeadlineMs))
        << logFolder.toStdString();
    char names[1024] = {};
    d827409d83954a83(names);
    EXPECT_TRUE(QString::fromUtf8(names).split('|').contains(logName)) << names;
}

}  // namespace
