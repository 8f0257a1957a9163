// Loads, cache queries, cache saves, save-as, page files and decrypted images
// through the document-service client, the real transfer engine and the
// document fake's access replies and static files.
#include <sys/stat.h>

#include <atomic>
#include <ctime>

#include "base/crypto/kivo_base64.h"
#include "docsview/conversion/kivo_doc_access_reply.h"
#include "docsview/tests/conversion_fixture.h"
#include "docsview/tests/docs_log_lines.h"

namespace {

using conversion_test::ConversionTest;
using conversion_test::Event;

constexpr const char kHash[] = "0123456789abcdef0123456789abcdef";

// Log records at that level ("notice", "error") that hold the text.
int LoggedAt(const std::string& level, const std::string& text) {
    int n = 0;
    for (const std::string& record : kivo_docs_testing::Log().Drain())
        n += record.find("[" + level + "]") != std::string::npos &&
             record.find(text) != std::string::npos;
    return n;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

class AccessTest : public ConversionTest {
  protected:
    void SetUp() override {
        ConversionTest::SetUp();
        auto builtins = KIVO::DocsBuiltins();
        Call("{\"cmd\":\"file_key\",\"key_hex\":\"" +
             std::string(KIVO::UTILS::KivoBinToHexString(builtins->file_key.data(), 16).c_str()) +
             "\",\"iv_hex\":\"" +
             std::string(KIVO::UTILS::KivoBinToHexString(builtins->file_iv.data(), 16).c_str()) +
             "\"}");
    }

    KIVO::KivoDocConverEnv Env() override {
        KIVO::KivoDocConverEnv env = ConversionTest::Env();
        env.now_s = [this] { return static_cast<int64_t>(std::time(nullptr)) + later_s_; };
        env.free_space = [this] { return free_bytes_.load(); };
        return env;
    }

    void Access(const std::string& file_id, const std::string& reply) {
        Call("{\"cmd\":\"access\",\"file_id\":" + Quoted(file_id) + ",\"reply\":" + reply + "}");
    }
    // A static file whose first `enciphered` bytes the fake enciphers.
    void Static(const std::string& path, const std::string& plain, size_t enciphered) {
        Call("{\"cmd\":\"static\",\"path\":" + Quoted(path) + ",\"b64\":\"" +
             KIVO::UTILS::KivoBase64Encode(plain.data(), static_cast<unsigned>(plain.size())) +
             "\",\"content_size\":" + std::to_string(enciphered) + "}");
    }
    std::string Stamp() const { return std::to_string(std::time(nullptr)); }
    // How far the client's clock runs ahead.
    std::atomic<int64_t> later_s_{0};
    // The free bytes of the cache volume as the client reads them.
    std::atomic<uint64_t> free_bytes_{uint64_t(1) << 40};

    // A paged document of one split file: parts named by their URLs' base names.
    std::string Paged(const std::vector<std::string>& part_urls) {
        std::string parts;
        for (const std::string& url : part_urls) {
            parts += std::string(parts.empty() ? "" : ",") +
                     "{\"page_data\":[[595.7,842.2,0,2],[842,595,0,1],[1,1,0,0]],"
                     "\"encrypt_data\":{\"content_size\":64,\"method\":1},\"file_urls\":[" +
                     Quoted(url) + "]}";
        }
        return std::string("{\"file_type\":8,\"expect_file_type\":8,\"file_hash\":\"") + kHash +
               "\",\"file_name\":\"deck.pdf\",\"split_file_list\":[{\"file_name\":\"deck.pdf\","
               "\"file_size\":3000,\"page_count\":3,\"thumbnails\":[\"t1\",\"t2\",\"t3\",\"t4\"],"
               "\"split_data\":[" + parts + ",{\"file_urls\":[\"{base}/files/nopages.pdf\"]}]}],"
               "\"notes\":[\"one\\r\",null,\"three\\r\\n\",\"four\"],"
               "\"original_file_urls\":[\"{base}/files/original.pdf\"]}";
    }

    std::string Record(const std::string& file_id) {
        std::string out = "<none>";
        store_->SyncReadData([&](bool found, const std::string& value) {
            if (found)
                out = value;
        }, file_id);
        return out;
    }

    std::string CacheFile(const std::string& name) const {
        return cache_->path() + "/" + kHash + "/" + name;
    }
};

TEST_F(AccessTest, APagedDocumentLoadsAsItsPagesWithNotesThumbnailsAndItsCacheRecord) {
    Access("f-pdf", Paged({"{base}/files/a%2Fdoc_3.pdf?auth_key=" + Stamp() + "-0-0-md5"}));
    EXPECT_FALSE(OnMain([&] { return client_->IsVaildTokenCache(); })) << "no token yet";
    client_->LoadDocument(1, "f-pdf", "AK");
    ASSERT_TRUE(recorder_.WaitFor("load", 1));
    const Event load = recorder_.Of("load", 1)[0];
    EXPECT_EQ(load.code, 0);
    EXPECT_EQ(load.thread, "docs_mt");
    EXPECT_EQ(load.type, 8);
    EXPECT_EQ(load.text, std::string("deck.pdf|") + kHash);
    EXPECT_EQ(load.done, 1);  // one sub-file
    ASSERT_EQ(load.pages.size(), 3u);
    const struct {
        int32_t width, height;
        const char* note;
        const char* thumbnail;
    } pages[] = {{595, 842, "one\r\n", "t1"}, {595, 842, "", "t2"}, {842, 595, "three\r\n\n", "t3"}};
    for (size_t i = 0; i < 3; ++i) {
        const KIVO::PdfPage& page = load.pages[i];
        EXPECT_EQ(page.page_num, i + 1);
        EXPECT_EQ(page.width, pages[i].width);
        EXPECT_EQ(page.height, pages[i].height);
        EXPECT_EQ(page.note, pages[i].note);
        EXPECT_EQ(page.thumbnail_url, pages[i].thumbnail);
        EXPECT_EQ(page.sub_file_name, "doc_3");
        EXPECT_EQ(page.part_name, "deck");
        EXPECT_EQ(page.encrypt.encrypt_len, 64u);
        ASSERT_EQ(page.urls.size(), 1u);
    }
    EXPECT_EQ(Record("f-pdf"), std::string(kHash) + ":doc_3;");
    std::string hash;
    int32_t type = 0;
    client_->GetInfoFromFileID("f-pdf", hash, type);
    EXPECT_EQ(hash, kHash);
    EXPECT_EQ(type, 8);
    // The request carried the caller's key and the token the fake issued.
    auto requests = Requests()["requests"];
    auto last = requests[requests.GetSize() - 1];
    EXPECT_EQ(std::string(last["json"]["auth_key"]), "AK");
    EXPECT_EQ(std::string(last["json"]["doc_token"]).rfind("tok-", 0), 0u);

    // A token is reused while more than 600 s of its 1800 s remain.
    later_s_ = 1199 - 60;  // the minute for the steps so far
    EXPECT_TRUE(OnMain([&] { return client_->IsVaildTokenCache(); }));
    client_->LoadDocument(2, "f-pdf", "");
    ASSERT_TRUE(recorder_.WaitFor("load", 2));
    EXPECT_EQ(CountRequests("/doc/get_token"), 1);
    later_s_ = 1200;
    EXPECT_FALSE(OnMain([&] { return client_->IsVaildTokenCache(); }));
    client_->LoadDocument(3, "f-pdf", "");
    ASSERT_TRUE(recorder_.WaitFor("load", 3));
    // (The fake refuses the skewed clock's timestamp: only the request counts.)
    EXPECT_EQ(CountRequests("/doc/get_token"), 2);
}

TEST_F(AccessTest, AnImageDocumentLoadsAsItsImageAndSmallImage) {
    Access("f-img",
           std::string("{\"file_type\":16,\"expect_file_type\":16,\"file_hash\":\"") + kHash +
               "\",\"file_name\":\"x.png\",\"file_size\":100,\"width\":640,\"height\":480,"
               "\"file_urls\":[\"{base}/img/x.png\"],\"encrypt_data\":{\"content_size\":32},"
               "\"thumbnail\":{\"width\":64,\"height\":48,\"file_urls\":[\"{base}/img/s.png\"]}}");
    client_->LoadDocument(3, "f-img", "");
    ASSERT_TRUE(recorder_.WaitFor("load", 3));
    const Event load = recorder_.Of("load", 3)[0];
    ASSERT_EQ(load.code, 0);
    ASSERT_EQ(load.pages.size(), 2u);
    EXPECT_EQ(load.pages[0].sub_file_name, "x.png");
    EXPECT_EQ(load.pages[0].width, 640);
    EXPECT_EQ(load.pages[0].encrypt.encrypt_len, 32u);
    EXPECT_EQ(load.pages[1].sub_file_name, "small_x.png");
    EXPECT_EQ(load.pages[1].encrypt.encrypt_len, 1024u);  // the default
    std::vector<KIVO::PdfPage> cached;
    EXPECT_TRUE(client_->GetImageCache("f-img", cached));
    EXPECT_EQ(cached.size(), 2u);
    client_->RemoveCacheFromFileID("f-img");
    EXPECT_FALSE(client_->GetImageCache("f-img", cached));
}

TEST_F(AccessTest, UnusableAndUnsafeLoadRepliesAreRefusedAndWriteNothing) {
    const std::string outside = cache_->path() + "/../evil";
    const struct {
        const char* file_id;
        std::string reply;
        int32_t code;
    } cases[] = {
        {"no-split", std::string("{\"expect_file_type\":8,\"file_type\":2,\"file_hash\":\"") +
                         kHash + "\"}",
         KIVO::kDocRequestFailed},
        {"bad-hash", "{\"expect_file_type\":8,\"file_hash\":\"../evil\",\"split_file_list\":[]}",
         KIVO::kDocBadReply},
        {"bad-part", Paged({"{base}/files/...pdf"}), KIVO::kDocBadReply},
        {"bad-image", std::string("{\"expect_file_type\":16,\"file_hash\":\"") + kHash +
                          "\",\"file_name\":\"../evil.png\"}",
         KIVO::kDocBadReply},
    };
    uint32_t seq = 10;
    for (const auto& c : cases) {
        Access(c.file_id, c.reply);
        client_->LoadDocument(++seq, c.file_id, "");
        ASSERT_TRUE(recorder_.WaitFor("load", seq)) << c.file_id;
        EXPECT_EQ(recorder_.Of("load", seq)[0].code, c.code) << c.file_id;
        EXPECT_TRUE(recorder_.Of("load", seq)[0].pages.empty()) << c.file_id;
        EXPECT_EQ(recorder_.Of("load", seq)[0].done, 1) << c.file_id;
        EXPECT_FALSE(recorder_.Of("load", seq)[0].flag) << c.file_id;
        EXPECT_EQ(Record(c.file_id), "<none>") << c.file_id;
        std::string hash;
        int32_t type = 0;
        client_->GetInfoFromFileID(c.file_id, hash, type);
        EXPECT_EQ(hash, "") << c.file_id;
    }
    EXPECT_EQ(recorder_.Of("load", 11)[0].text, std::string("|") + kHash);
    struct stat st {};
    EXPECT_NE(::stat(outside.c_str(), &st), 0);

    // A service failure answers its code and leaves an empty record, which
    // the store drops.
    store_->AddData("f-gone", "old:record;", "test");
    Script("/doc/access", "[{\"json\":{\"ret\":{\"code\":10013}}}]");
    client_->LoadDocument(20, "f-gone", "");
    ASSERT_TRUE(recorder_.WaitFor("load", 20));
    EXPECT_EQ(recorder_.Of("load", 20)[0].code, 10013);
    EXPECT_EQ(Record("f-gone"), "<none>");
}

TEST_F(AccessTest, ACacheSaveFetchesEachFileOnceAndTheCacheQueryFollowsTheFiles) {
    Static("/files/doc_1.pdf", std::string(3000, 'a'), 0);
    Static("/files/doc_2.pdf", std::string(3000, 'b'), 0);
    // doc_1 named by two parts: downloaded once.
    Access("f-cache", Paged({"{base}/files/doc_1.pdf", "{base}/files/doc_1.pdf?again=1",
                             "{base}/files/doc_2.pdf"}));
    client_->QueryDocsInfo(30, "f-cache", KIVO::kActionCacheDownload, "", "");
    ASSERT_TRUE(recorder_.WaitFor("cache_save", 30));
    EXPECT_EQ(recorder_.Of("cache_save", 30)[0].code, 0);
    const auto progress = recorder_.Of("cache_progress", 30);
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back().fraction, 1.0f);
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i].fraction, progress[i - 1].fraction);
    // Each of the four parts is a quarter: the files' own reports come
    // before the end's 1.
    bool between = false;
    for (size_t i = 0; i + 1 < progress.size(); ++i) {
        between = between || (progress[i].fraction > 0.0f && progress[i].fraction < 1.0f);
        EXPECT_LE(progress[i].fraction, 0.75f + 1e-6f);
    }
    EXPECT_TRUE(between);
    auto files = KIVO::UTILS::KivoJsonParser(fake_->Requests().c_str())["requests"];
    int doc_1 = 0;
    for (unsigned i = 0; i < files.GetSize(); ++i)
        doc_1 += std::string(files[i]["path"]) == "/files/doc_1.pdf";
    EXPECT_EQ(doc_1, 1);
    EXPECT_EQ(transfer_test::ReadAll(CacheFile("doc_1")), std::string(3000, 'a'));
    EXPECT_EQ(Record("f-cache"), std::string(kHash) + ":doc_1;doc_2;");

    client_->QueryDocsInfo(31, "f-cache", KIVO::kActionCacheQuery, "", "");
    ASSERT_TRUE(recorder_.WaitFor("cache_exists", 31));
    EXPECT_TRUE(recorder_.Of("cache_exists", 31)[0].flag);
    ASSERT_EQ(::unlink(CacheFile("doc_2").c_str()), 0);
    client_->QueryDocsInfo(32, "f-cache", KIVO::kActionCacheQuery, "", "");
    ASSERT_TRUE(recorder_.WaitFor("cache_exists", 32));
    EXPECT_FALSE(recorder_.Of("cache_exists", 32)[0].flag);
    EXPECT_EQ(recorder_.Of("cache_exists", 32)[0].code, 0);

    // Replies that say nothing of the files: not cached.
    Access("f-empty", std::string("{\"file_type\":8,\"file_hash\":\"") + kHash + "\"}");
    client_->QueryDocsInfo(33, "f-empty", KIVO::kActionCacheQuery, "", "");
    ASSERT_TRUE(recorder_.WaitFor("cache_exists", 33));
    EXPECT_FALSE(recorder_.Of("cache_exists", 33)[0].flag);
    Script("/doc/access", "[{\"body\":\"\"}]");
    client_->QueryDocsInfo(34, "f-cache", KIVO::kActionCacheQuery, "", "");
    ASSERT_TRUE(recorder_.WaitFor("cache_exists", 34));
    EXPECT_FALSE(recorder_.Of("cache_exists", 34)[0].flag);
    EXPECT_EQ(recorder_.Of("cache_exists", 34)[0].code, KIVO::kDocBadReply);
}

// A cancelled cache save is forgotten: its transfer's end reports nothing for
// it, and a later save of the same document runs from the start and ends 0.
TEST_F(AccessTest, ACancelledCacheSaveReportsNothingMoreAndASecondSaveEndsWell) {
    fake_->Hold("/slow/doc_1.pdf", 3000);
    Access("f-cancel", Paged({"{base}/slow/doc_1.pdf"}));
    client_->QueryDocsInfo(50, "f-cancel", KIVO::kActionCacheDownload, "", "");
    ASSERT_TRUE(transfer_test::Eventually([&] { return fake_->Waiting() == 1; }));
    client_->CancelCacheDownloadTask(51, 50, "f-cancel");
    ASSERT_TRUE(recorder_.WaitFor("cancel_cache", 51));
    EXPECT_EQ(recorder_.Of("cancel_cache", 51)[0].code, 0);
    const size_t before = recorder_.All(50).size();

    fake_->Release();
    const std::string key = std::string(kHash) + "doc_1";
    ASSERT_TRUE(transfer_test::Eventually([&] { return tasks_->DownloadState(key) == -1; }));
    // Whatever the transfer's end posted to the main task has run by now.
    OnMain([] { return 0; });
    EXPECT_EQ(recorder_.All(50).size(), before);
    EXPECT_TRUE(recorder_.Of("cache_save", 50).empty());

    client_->QueryDocsInfo(52, "f-cancel", KIVO::kActionCacheDownload, "", "");
    ASSERT_TRUE(recorder_.WaitFor("cache_save", 52));
    EXPECT_EQ(recorder_.Of("cache_save", 52)[0].code, 0);
    const auto progress = recorder_.Of("cache_progress", 52);
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back().fraction, 1.0f);
    EXPECT_EQ(recorder_.All(50).size(), before);
}

TEST_F(AccessTest, SaveAsAndCacheSaveAnswerEveryReply) {
    Static("/files/original.pdf", "the original document", 0);
    Access("f-save", Paged({"{base}/files/doc_9.pdf"}));
    const std::string target = cache_->path() + "/saved.pdf";
    client_->QueryDocsInfo(40, "f-save", KIVO::kActionSaveAs, "", target);
    ASSERT_TRUE(recorder_.WaitFor("save_as", 40));
    EXPECT_EQ(recorder_.Of("save_as", 40)[0].code, 0);
    EXPECT_EQ(transfer_test::ReadAll(target), "the original document");
    // Its progress is told under its own number, the whole file before its end.
    const auto all = recorder_.All(40);
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[all.size() - 2].kind, "cache_progress");
    EXPECT_FLOAT_EQ(all[all.size() - 2].fraction, 1.0f);
    EXPECT_EQ(all.back().kind, "save_as");

    const struct {
        const char* reply;
        int32_t code;
    } cases[] = {
        {"[{\"body\":\"\"}]", KIVO::kDocBadReply},
        {"[{\"json\":{\"ret\":{\"code\":0},\"file_hash\":\"0123456789abcdef0123456789abcdef\","
         "\"file_type\":8,\"original_file_urls\":[]}}]",
         KIVO::kDocRequestFailed},
        {"[{\"json\":{\"ret\":{\"code\":10017}}}]", 10017},
    };
    uint32_t seq = 40;
    for (const auto& c : cases) {
        Script("/doc/access", c.reply);
        client_->QueryDocsInfo(++seq, "f-save", KIVO::kActionSaveAs, "", target);
        client_->QueryDocsInfo(seq + 10, "f-save", KIVO::kActionCacheDownload, "", "");
        ASSERT_TRUE(recorder_.WaitFor("save_as", seq)) << c.reply;
        ASSERT_TRUE(recorder_.WaitFor("cache_save", seq + 10)) << c.reply;
        EXPECT_EQ(recorder_.Of("save_as", seq)[0].code, c.code) << c.reply;
        EXPECT_EQ(recorder_.Of("cache_save", seq + 10)[0].code, c.code) << c.reply;
    }
}

TEST_F(AccessTest, ADownloadedImageIsDecryptedBesideItOnceAndNeverLeftHalfWritten) {
    std::string plain;
    for (int i = 0; i < 300; ++i)
        plain += static_cast<char>(i * 7 % 251);
    Static("/img/x.png", plain, 32);
    Static("/img/y.png", plain, 32);
    for (const char* name : {"x.png", "y.png"}) {
        client_->DownLoadDocument(50, {fake_->Url(std::string("/img/") + name)}, name, kHash,
                                  "f-img", 1, 1.0f, 16);
        ASSERT_TRUE(recorder_.WaitFor("download", 50, [&](const Event& e) { return e.text == name; }));
    }
    EXPECT_NE(transfer_test::ReadAll(CacheFile("x.png")), plain);  // its head is enciphered

    KIVO::EncryptInfo info;
    info.encrypt_len = 32;
    std::string path;
    ASSERT_TRUE(client_->GetDecyptImage(kHash, "x.png", path, info));
    EXPECT_EQ(path, CacheFile("x_decypt.png"));
    EXPECT_EQ(transfer_test::ReadAll(path), plain);
    std::ofstream(path, std::ios::binary) << "kept";
    std::string again;
    ASSERT_TRUE(client_->GetDecyptImage(kHash, "x.png", again, info));
    EXPECT_EQ(again, path);
    EXPECT_EQ(transfer_test::ReadAll(path), "kept");

    // The temporary name cannot be written: false, and no file under the
    // decrypted name.
    ASSERT_EQ(::mkdir(CacheFile("y_decypt.png.part").c_str(), 0755), 0);
    std::string failed;
    kivo_docs_testing::Log().Clear();
    EXPECT_FALSE(client_->GetDecyptImage(kHash, "y.png", failed, info));
    EXPECT_EQ(LoggedAt("error", "DecyptImage failed! fileName=y.png"), 1);
    // A file shorter than its enciphered head cannot be read.
    WriteFile(std::string(kHash) + "/short.png", "12345");
    EXPECT_FALSE(client_->GetDecyptImage(kHash, "short.png", failed, info));
    EXPECT_EQ(LoggedAt("error", "DecyptImage failed! fileName=short.png"), 1);
    struct stat st {};
    EXPECT_NE(::stat(CacheFile("y_decypt.png").c_str(), &st), 0);
    EXPECT_FALSE(client_->GetDecyptImage(kHash, "absent.png", failed, info));
    EXPECT_FALSE(client_->GetDecyptImage("../x", "x.png", failed, info));
}

// Every action's token failure: its own log line and its own answer; the
// two loads answer as a load, whichever way they were asked for.
TEST_F(AccessTest, ATokenFailureAnswersEachActionWithItsOwnLogLineAndSlot) {
    Script("/doc/get_token", "[{\"json\":{\"ret\":{\"code\":10013}}}]");
    const struct {
        int32_t action;  // -1: LoadDocument
        const char* slot;
        const char* name;
    } cases[] = {
        {KIVO::kActionFileInfo, "info", "Query_FileInfo"},
        {KIVO::kActionSaveAs, "save_as", "File_SaveAs"},
        {KIVO::kActionCacheDownload, "cache_save", "Cache_Save"},
        {KIVO::kActionCacheQuery, "cache_exists", "Query_Cache"},
        {KIVO::kActionLoad, "load", "Get_ConvertInfo"},
        {KIVO::kActionLoadWithCachedToken, "load", "Get_ConvertInfo_Token"},
        {6, "info", "Query_FileInfo"},
        {-1, "load", "Get_ConvertInfo"},
    };
    uint32_t seq = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + std::to_string(c.action));
        kivo_docs_testing::Log().Clear();
        ++seq;
        if (c.action < 0)
            client_->LoadDocument(seq, "f-token", "");
        else
            client_->QueryDocsInfo(seq, "f-token", static_cast<KIVO::ExcuteAction>(c.action), "",
                                   "");
        ASSERT_TRUE(recorder_.WaitFor(c.slot, seq));
        const auto all = recorder_.All(seq);
        ASSERT_EQ(all.size(), 1u) << "one answer only";
        const Event& answer = all[0];
        EXPECT_EQ(answer.code, 10013);
        EXPECT_FALSE(answer.flag) << "no record, not cached, not low";
        if (std::string(c.slot) == "load") {
            EXPECT_EQ(answer.done, 1) << "one sub-file";
            EXPECT_EQ(answer.text, "|");
            EXPECT_TRUE(answer.pages.empty());
        }
        EXPECT_EQ(LoggedAt("notice", std::string(c.name) + ", get cvt token error errcode = 10013"),
                  1);
        EXPECT_EQ(kivo_docs_testing::Log().Count("get cvt token error"), 1);
    }
    EXPECT_EQ(CountRequests("/doc/access"), 0);

    // With a cached token: a load names the cached token, a query its own action.
    Script("/doc/get_token", "[]");
    client_->QueryDocsInfo(++seq, "f-token", KIVO::kActionFileInfo, "", "");
    ASSERT_TRUE(recorder_.WaitFor("info", seq));
    ASSERT_TRUE(OnMain([&] { return client_->IsVaildTokenCache(); }));
    const struct {
        int32_t action;
        const char* name;
    } cached[] = {{-1, "Get_ConvertInfo_Token"},
                  {KIVO::kActionLoad, "Get_ConvertInfo"},
                  {KIVO::kActionLoadWithCachedToken, "Get_ConvertInfo_Token"}};
    for (const auto& c : cached) {
        kivo_docs_testing::Log().Clear();
        ++seq;
        if (c.action < 0)
            client_->LoadDocument(seq, "", "");
        else
            client_->QueryDocsInfo(seq, "", static_cast<KIVO::ExcuteAction>(c.action), "", "");
        ASSERT_TRUE(recorder_.WaitFor("load", seq)) << c.name;
        EXPECT_EQ(kivo_docs_testing::Log().Count(std::string(c.name) +
                                                 ", get cvt token error errcode = -101"),
                  1)
            << c.name;
    }
}

TEST_F(AccessTest, LoadsAskedAsQueriesAnswerAsLoads) {
    Access("f-asked", Paged({"{base}/files/doc_5.pdf"}));
    for (uint32_t action : {KIVO::kActionLoad, KIVO::kActionLoadWithCachedToken}) {
        client_->QueryDocsInfo(70 + action, "f-asked", static_cast<KIVO::ExcuteAction>(action),
                               "", "");
        ASSERT_TRUE(recorder_.WaitFor("load", 70 + action)) << action;
        const Event load = recorder_.Of("load", 70 + action)[0];
        EXPECT_EQ(load.code, 0);
        EXPECT_EQ(load.pages.size(), 3u);
        EXPECT_EQ(load.text, std::string("deck.pdf|") + kHash);
        EXPECT_TRUE(recorder_.Of("info", 70 + action).empty());
    }
    EXPECT_EQ(Record("f-asked"), std::string(kHash) + ":doc_5;");
}

// The file-information record: every field from the reply, the page count
// by the expected type, zeros after an unusable reply.
TEST_F(AccessTest, FileInformationRepliesFillTheWholeRecord) {
    const std::string common = std::string("\"file_type\":4,\"file_hash\":\"") + kHash +
                               "\",\"file_name\":\"deck.pptx\",\"file_size\":4096,\"width\":960,"
                               "\"height\":540,\"file_urls\":[\"https://h/one.pdf\",\"https://h/two.pdf\"]";
    const struct {
        const char* name;
        std::string reply;
        uint32_t expected;
        uint32_t pages;
    } cases[] = {
        {"paged", "{" + common + ",\"expect_file_type\":8,\"split_file_list\":[{\"page_count\":3},"
                  "{\"page_count\":4},{\"file_name\":\"no count\"}]}", 8, 7},
        {"paged without split files", "{" + common + ",\"expect_file_type\":8}", 8, 0},
        {"dynamic", "{" + common + ",\"expect_file_type\":512,\"split_file_list\":[{\"page_count\":3}]}",
         512, 1},
        {"image", "{" + common + ",\"expect_file_type\":16}", 16, 1},
    };
    uint32_t seq = 80;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Access("f-info", c.reply);
        client_->QueryDocsInfo(++seq, "f-info", KIVO::kActionFileInfo, "", "");
        ASSERT_TRUE(recorder_.WaitFor("info", seq));
        const Event e = recorder_.Of("info", seq)[0];
        EXPECT_EQ(e.code, 0);
        ASSERT_TRUE(e.flag);
        EXPECT_EQ(e.info.file_type, 4u);
        EXPECT_EQ(e.info.expected_type, c.expected);
        EXPECT_EQ(e.info.file_size, 4096u);
        EXPECT_EQ(e.info.width, 960u);
        EXPECT_EQ(e.info.height, 540u);
        EXPECT_EQ(e.info.page_count, c.pages);
        EXPECT_STREQ(e.info.file_name, "deck.pptx");
        EXPECT_STREQ(e.info.url, "https://h/one.pdf");
        EXPECT_STREQ(e.info.hash, kHash);
    }
    Script("/doc/access", "[{\"json\":{\"ret\":{\"code\":10017}}}]");
    client_->QueryDocsInfo(++seq, "f-info", KIVO::kActionFileInfo, "", "");
    ASSERT_TRUE(recorder_.WaitFor("info", seq));
    const Event failed = recorder_.Of("info", seq)[0];
    EXPECT_EQ(failed.code, 10017);
    ASSERT_TRUE(failed.flag) << "a record, all zeros";
    EXPECT_EQ(failed.info.page_count, 0u);
    EXPECT_EQ(failed.info.file_size, 0u);
    EXPECT_STREQ(failed.info.hash, "");
}

// A cache query writes what the document consists of as its record.
TEST_F(AccessTest, ACacheQueryWritesTheDocumentsRecord) {
    Static("/files/doc_7.pdf", std::string(100, 'a'), 0);
    Access("f-query", Paged({"{base}/files/doc_7.pdf", "{base}/files/doc_8.pdf"}));
    client_->QueryDocsInfo(90, "f-query", KIVO::kActionCacheQuery, "", "");
    ASSERT_TRUE(recorder_.WaitFor("cache_exists", 90));
    EXPECT_FALSE(recorder_.Of("cache_exists", 90)[0].flag);
    EXPECT_EQ(Record("f-query"), std::string(kHash) + ":doc_7;doc_8;");

    Access("f-query-img", std::string("{\"file_type\":16,\"expect_file_type\":16,\"file_hash\":\"") +
                              kHash + "\",\"file_name\":\"q.png\",\"file_urls\":[\"{base}/img/q.png\"]}");
    ASSERT_TRUE(WriteFile(std::string(kHash) + "/q.png", "x").size() > 0);
    client_->QueryDocsInfo(91, "f-query-img", KIVO::kActionCacheQuery, "", "");
    ASSERT_TRUE(recorder_.WaitFor("cache_exists", 91));
    EXPECT_EQ(recorder_.Of("cache_exists", 91)[0].code, 0);
    EXPECT_EQ(Record("f-query-img"), std::string(kHash) + ":q.png;");
}

// Too little room is not an error: the load succeeds and says so.
TEST_F(AccessTest, ALoadSaysWhenTheCacheVolumeHasTooLittleRoom) {
    Access("f-room", Paged({"{base}/files/doc_6.pdf"}));  // 3000 bytes
    const uint64_t reserve = 20971520;
    const struct {
        uint64_t free;
        bool low;
    } cases[] = {{reserve + 3000, false}, {reserve + 2999, true}, {0, true}};
    uint32_t seq = 100;
    for (const auto& c : cases) {
        free_bytes_ = c.free;
        kivo_docs_testing::Log().Clear();
        client_->LoadDocument(++seq, "f-room", "");
        ASSERT_TRUE(recorder_.WaitFor("load", seq));
        const Event load = recorder_.Of("load", seq)[0];
        EXPECT_EQ(load.code, 0) << c.free;
        EXPECT_EQ(load.flag, c.low) << c.free;
        EXPECT_EQ(LoggedAt("notice", "free space limit, freeSpace:" + std::to_string(c.free) +
                                         ", fileSize:3000"),
                  c.low ? 1 : 0)
            << c.free;
    }
    // A reply that cannot be used has no size: the reserve alone counts.
    Script("/doc/access", "[{\"json\":{\"ret\":{\"code\":10013}}}]");
    for (const auto& c : {std::make_pair(reserve, false), std::make_pair(reserve - 1, true)}) {
        free_bytes_ = c.first;
        client_->LoadDocument(++seq, "f-room", "");
        ASSERT_TRUE(recorder_.WaitFor("load", seq));
        EXPECT_EQ(recorder_.Of("load", seq)[0].code, 10013);
        EXPECT_EQ(recorder_.Of("load", seq)[0].flag, c.second) << c.first;
    }
}

// One file of a cache save fails: the save fails once, with -114.
TEST_F(AccessTest, ACacheSaveWhoseFileFailsReportsItOnce) {
    Static("/files/doc_1.pdf", std::string(3000, 'a'), 0);
    Access("f-broken", Paged({"{base}/files/doc_1.pdf", "{base}/files/missing.pdf"}));
    client_->QueryDocsInfo(110, "f-broken", KIVO::kActionCacheDownload, "", "");
    ASSERT_TRUE(recorder_.WaitFor("cache_save", 110));
    EXPECT_EQ(recorder_.Of("cache_save", 110)[0].code, KIVO::kDocCacheFileFailed);
    // A later save of another document ends: nothing more of the broken one.
    Access("f-fine", Paged({"{base}/files/doc_1.pdf"}));
    client_->QueryDocsInfo(111, "f-fine", KIVO::kActionCacheDownload, "", "");
    ASSERT_TRUE(recorder_.WaitFor("cache_save", 111));
    OnMain([] { return 0; });
    EXPECT_EQ(recorder_.Of("cache_save", 110).size(), 1u);
    for (const Event& progress : recorder_.Of("cache_progress", 110))
        EXPECT_LT(progress.fraction, 1.0f);
}

// The full-size image of an image document not yet on disk: the small
// image is fetched first, then the image, both under the same sequence.
TEST_F(AccessTest, TheOriginImageFetchesTheSmallImageFirst) {
    std::string plain(200, 'p');
    Static("/img/o.png", plain, 32);
    Static("/img/small_o.png", plain, 32);
    bool started = true;
    std::string path;
    EXPECT_FALSE(OnMain([&] { return client_->GetOriginImage(120, "f-origin", 1, path, started); }));
    EXPECT_FALSE(started);

    Access("f-origin",
           std::string("{\"file_type\":16,\"expect_file_type\":16,\"file_hash\":\"") + kHash +
               "\",\"file_name\":\"o.png\",\"file_size\":200,\"width\":64,\"height\":48,"
               "\"file_urls\":[\"{base}/img/o.png?sign=secret\"],\"encrypt_data\":{\"content_size\":32},"
               "\"thumbnail\":{\"width\":8,\"height\":6,\"file_urls\":[\"{base}/img/small_o.png\"]}}");
    client_->LoadDocument(121, "f-origin", "");
    ASSERT_TRUE(recorder_.WaitFor("load", 121));
    kivo_docs_testing::Log().Clear();
    EXPECT_TRUE(OnMain([&] { return client_->GetOriginImage(122, "f-origin", 1, path, started); }));
    EXPECT_TRUE(started);
    EXPECT_TRUE(path.empty());
    ASSERT_TRUE(recorder_.WaitFor("download", 122, [](const Event& e) { return e.text == "o.png"; }));
    ASSERT_TRUE(recorder_.WaitFor("download", 122, [](const Event& e) { return e.text == "small_o.png"; }));
    for (const Event& e : recorder_.Of("download", 122)) {
        EXPECT_EQ(e.code, 0) << e.text;
        EXPECT_EQ(e.type, e.text == "o.png" ? 1 : 2) << e.text;
    }
    const auto records = kivo_docs_testing::Log().Drain();
    std::vector<std::string> started_names;
    for (const std::string& r : records) {
        if (r.find("GetImage_Seq = 122, filename = ") != std::string::npos)
            started_names.push_back(r.substr(r.rfind(' ') + 1));
    }
    EXPECT_EQ(started_names, (std::vector<std::string>{"small_o.png", "o.png"}));
    // The URL without its query, which may carry a signature.
    const std::string shown = "local file doesn't exist need download. fileptah=" +
                              CacheFile("o.png") + ", fileUrl=http";
    std::vector<std::string> lines;
    for (const std::string& r : records) {
        if (r.find(shown) != std::string::npos)
            lines.push_back(r.substr(r.find(", fileUrl=") + 10));
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 10), "/img/o.png");
    EXPECT_EQ(lines[0].find("sign"), std::string::npos);

    // On disk now: decrypted beside it, nothing fetched.
    EXPECT_TRUE(OnMain([&] { return client_->GetOriginImage(123, "f-origin", 1, path, started); }));
    EXPECT_FALSE(started);
    EXPECT_EQ(path, CacheFile("o_decypt.png"));
    EXPECT_EQ(transfer_test::ReadAll(path), plain);
}

TEST(DocPartNames, TheBaseNameLiesBetweenTheLastSeparatorAndTheLastDotBeforeTheQuery) {
    const struct {
        const char* url;
        const char* name;
    } cases[] = {
        {"https://h/a%2Fdoc_3.pdf?t=1", "doc_3"}, {"https://h/x%2Fy/z.png", "z"},
        {"https://h/dir%2Fz.png?a=b.c", "z"},     {"nodots", "nodots"},
        {"plain.name.pdf", "plain.name"},         {"https://h/a/b%2Fc/d.e", "d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KIVO::PartBaseName(c.url), c.name) << c.url;
}

KIVO::DocLoadResult Parse(const std::string& json) {
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    return KIVO::ParseLoadReply(doc);
}

TEST(DocLoadReply, EachKindOfDocumentGivesItsPages) {
    const std::string hash = std::string("\"file_hash\":\"") + kHash + "\"";
    const struct {
        const char* name;
        std::string json;
        int32_t type;
        std::vector<uint32_t> page_numbers;
        const char* part_name;
    } cases[] = {
        {"dynamic", "{\"expect_file_type\":512,\"file_type\":1," + hash +
                        ",\"file_name\":\"talk.v2.pptx\",\"page_count\":3,\"width\":960,"
                        "\"height\":540,\"file_urls\":[\"u\"]}",
         512, {1, 1, 1}, "talk"},
        {"dynamic without pages", "{\"expect_file_type\":512,\"file_type\":1," + hash +
                                      ",\"page_count\":-2}",
         512, {}, ""},
        {"url only", "{\"expect_file_type\":8,\"file_type\":1024," + hash +
                         ",\"split_file_list\":[],\"file_urls\":[\"u\"]}",
         1024, {0}, ""},
        {"sheets", "{\"expect_file_type\":8,\"file_type\":4," + hash +
                       ",\"split_file_list\":[{\"file_name\":\"Sheet1.pdf\",\"page_count\":5,"
                       "\"thumbnails\":[\"a\",\"b\",\"c\",\"d\",\"e\"],\"split_data\":[{"
                       "\"page_data\":[[10,20,0,2]],\"file_urls\":[\"https://h/s1.pdf\"]}]},"
                       "{\"file_name\":\"Sheet2.pdf\",\"page_count\":1,\"split_data\":[{"
                       "\"page_data\":[[30,40,0,1]],\"file_urls\":[\"https://h/s2.pdf\"]}]}]}",
         4, {1, 2, 3}, "Sheet1"},
    };
    for (const auto& c : cases) {
        const KIVO::DocLoadResult result = Parse(c.json);
        EXPECT_EQ(result.code, 0) << c.name;
        EXPECT_EQ(result.type, c.type) << c.name;
        std::vector<uint32_t> numbers;
        for (const KIVO::PdfPage& page : result.pages)
            numbers.push_back(page.page_num);
        EXPECT_EQ(numbers, c.page_numbers) << c.name;
        if (!result.pages.empty()) {
            EXPECT_EQ(result.pages[0].part_name, c.part_name) << c.name;
        }
    }
    // More thumbnails than pages: the extra ones find no page.
    const KIVO::DocLoadResult sheets = Parse(cases[3].json);
    ASSERT_EQ(sheets.pages.size(), 3u);
    EXPECT_EQ(sheets.pages[2].thumbnail_url, "c");
    EXPECT_EQ(sheets.sub_files, 2);
    EXPECT_EQ(sheets.cache_value, std::string(kHash) + ":s1;s2;");
}

TEST(DocLoadReply, CountsAndSizesBeyondBoundsAreRefusedOrZero) {
    const std::string hash = std::string("\"file_hash\":\"") + kHash + "\"";
    const std::string too_many = std::to_string(KIVO::kDocMostPages + 1);
    // Pages are made before anything is fetched: a count is the reply's word.
    for (const std::string& json :
         {"{\"expect_file_type\":512," + hash + ",\"page_count\":" + too_many + "}",
          "{\"expect_file_type\":8,\"file_type\":4," + hash +
              ",\"split_file_list\":[{\"split_data\":[{\"page_data\":[[1,1,0,9000],[1,1,0,"
              "1001]],\"file_urls\":[\"https://h/s1.pdf\"]}]}]}"}) {
        const KIVO::DocLoadResult result = Parse(json);
        EXPECT_EQ(result.code, KIVO::kDocBadReply) << json;
        EXPECT_TRUE(result.pages.empty()) << json;
    }
    const KIVO::DocLoadResult most = Parse("{\"expect_file_type\":512," + hash +
                                           ",\"page_count\":" +
                                           std::to_string(KIVO::kDocMostPages) + "}");
    EXPECT_EQ(most.code, 0);
    EXPECT_EQ(most.pages.size(), KIVO::kDocMostPages);
    const KIVO::DocLoadResult most_parts = Parse(
        "{\"expect_file_type\":8,\"file_type\":4," + hash +
        ",\"split_file_list\":[{\"split_data\":[{\"page_data\":[[1,1,0,9000],[1,1,0,1000]],"
        "\"file_urls\":[\"https://h/s1.pdf\"]}]}]}");
    EXPECT_EQ(most_parts.code, 0);
    EXPECT_EQ(most_parts.pages.size(), KIVO::kDocMostPages);

    const KIVO::DocLoadResult wide = Parse("{\"expect_file_type\":512," + hash +
                                           ",\"page_count\":1,\"width\":5555555555,"
                                           "\"height\":-1e300}");
    ASSERT_EQ(wide.pages.size(), 1u);
    EXPECT_EQ(wide.pages[0].width, 0);
    EXPECT_EQ(wide.pages[0].height, 0);
}

TEST(DocTexts, FixedFieldsAreCutOnACharacterBoundary) {
    char field[6];
    KIVO::CopyDocText(field, sizeof(field), "ab\xe4\xbd\xa0\xe5\xa5\xbd");  // ab + two CJK
    EXPECT_STREQ(field, "ab\xe4\xbd\xa0");
    KIVO::CopyDocText(field, sizeof(field), "abcd\xe4\xbd\xa0");
    EXPECT_STREQ(field, "abcd");
    KIVO::CopyDocText(field, sizeof(field), "abc");
    EXPECT_STREQ(field, "abc");
}

}  // namespace
