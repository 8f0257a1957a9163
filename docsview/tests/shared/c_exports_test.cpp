// The C interface as a host sees it: this program links libKivoDocsViewOSX
// only. Nothing here reaches a network: the one init is a token that does
// not open, and the requests are refused before any service is asked.
#include <pthread.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "docsview/sdk/kivo_docs_api.h"

namespace {

// One callback as it arrived. The slot is the number its handler passes to Add, and together with
// the sequence number it ties an answer to the request that caused it. The thread name shows where
// the callback ran.
struct Answer {
    int slot;
    uint32_t seq;
    int code;
    std::string thread;
};

// Guards g_answers, which the library's worker appends to while the test thread reads it.
std::mutex g_mutex;
std::vector<Answer> g_answers;

void Add(int slot, uint32_t seq, int code) {
    // Must be read here, inside the callback, as it names the calling thread. The lock is taken
    // only afterwards, for the append alone.
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    std::lock_guard<std::mutex> lock(g_mutex);
    g_answers.push_back({slot, seq, code, name});
}

// Returns copies, so the caller can look at them without the lock even if the worker appends more
// in the meantime.
std::vector<Answer> Of(int slot, uint32_t seq) {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<Answer> out;
    for (const Answer& a : g_answers)
        if (a.slot == slot && a.seq == seq)
            out.push_back(a);
    return out;
}

// Polls every 2 ms and gives up with false after 60 seconds. The lock is held only inside Of, so
// the worker can add its answer between two polls. Callers must see true before they use the first
// element of Of.
bool WaitFor(int slot, uint32_t seq) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Of(slot, seq).empty()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void OnInit(uint32_t seq, KivoDocsErrorCode code, void*) { Add(0, seq, code); }
// The payload is checked here because the pointer is only at hand during the callback. A wrong one
// is recorded as code 1, which no test expects, so it shows up as a code mismatch.
void OnUploading(uint32_t seq, KivoDocsErrorCode code, const char*, const KivoProgress* p, void*) {
    Add(1, seq, p && p->fraction == 0.0f && p->reserved == 0 ? code : 1);
}
// A refused load must still pass a name that isn't null, and no sub-files.
void OnLoad(uint32_t seq, KivoDocsErrorCode code, KivoDocsType, const char* name,
            const KivoDocsSubFile* subs, int32_t, void*) {
    Add(4, seq, name && !subs ? code : 1);
}
// A refused page request must still bring a reply, with its page number and rate at zero.
void OnPage(uint32_t seq, KivoDocsErrorCode code, KivoDocsStatus, KivoDocsImageSource,
            const KivoDocsPageReply* reply, void*) {
    Add(5, seq, reply && reply->page_number == 0 && reply->rate == 0.0f ? code : 1);
}
void OnFileInfo(uint32_t seq, KivoDocsErrorCode code, const KivoDocsFileInfo*, void*) {
    Add(6, seq, code);
}
void OnCancelCache(uint32_t seq, KivoDocsErrorCode code, void*) { Add(10, seq, code); }

std::set<std::string> DynamicSymbols() {
    std::set<std::string> names;
    // The path macro has to be a string literal, as it is joined to the command at compile time.
    // If the command can't be started the set stays empty and the comparison fails.
    FILE* nm = popen("nm -D --defined-only " KIVO_DOCS_LIBRARY_PATH, "r");
    if (!nm)
        return names;
    char line[512];
    while (fgets(line, sizeof(line), nm)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        // nm prints the symbol's name last on the line, so the text after the last space is the
        // name.
        const size_t space = text.rfind(' ');
        names.insert(space == std::string::npos ? text : text.substr(space + 1));
    }
    pclose(nm);
    return names;
}

TEST(DocsCExports, TheLibraryExportsTheFortyFunctionsAndNothingElse) {
    const std::set<std::string> expected = {
        "kivo_docs_set_test_env", "kivo_docs_set_log_folder", "kivo_docs_write_log",
        "kivo_docs_set_log_headinfo", "kivo_docs_set_device_id", "kivo_docs_set_custom_config",
        "kivo_docs_get_custom_config", "kivo_docs_init", "kivo_docs_init_with_token",
        "kivo_docs_uninit", "kivo_docs_set_cache_directory", "kivo_docs_set_user_id",
        "kivo_docs_load", "kivo_docs_get_page_image", "kivo_docs_unload",
        "kivo_docs_set_split_size", "kivo_docs_set_display_type", "kivo_docs_set_rgba_type",
        "kivo_docs_upload", "kivo_docs_cancel_upload", "kivo_docs_query_file_info",
        "kivo_docs_download_file", "kivo_docs_cancel_download_file", "kivo_docs_download_cache",
        "kivo_docs_cache_exist", "kivo_docs_cancel_download_cache", "kivo_docs_reg_init_notify",
        "kivo_docs_reg_uploading_notify", "kivo_docs_reg_convert_status_notify",
        "kivo_docs_reg_cancel_upload_notify", "kivo_docs_reg_load_notify",
        "kivo_docs_reg_get_page_image_notify", "kivo_docs_reg_query_file_info_notify",
        "kivo_docs_reg_file_saveas_notify", "kivo_docs_reg_download_cache_notify",
        "kivo_docs_reg_cache_exist_notify", "kivo_docs_reg_cancel_cache_notify",
        "kivo_docs_reg_downloading_notify", "kivo_docs_reg_cancel_saveas_notify",
        "kivo_docs_reg_error_notify"};
    // A set drops duplicates, so a name listed twice above would give 39 here rather than pass
    // unnoticed.
    ASSERT_EQ(expected.size(), 40u);
    EXPECT_EQ(DynamicSymbols(), expected);
}

TEST(DocsCExports, CallbacksRegisteredBeforeOrAfterInitAnswerOnTheWorkerAndNullClears) {
    // This handler is registered before any init, the others after it, which covers both orders.
    kivo_docs_reg_init_notify(&OnInit, nullptr);
    const uint32_t refused = kivo_docs_init_with_token("not a token", "/nonexistent/data");
    // Sequence number 0 is never expected for a request, not even for one that will be refused.
    ASSERT_NE(refused, 0u);
    ASSERT_TRUE(WaitFor(0, refused));
    EXPECT_EQ(Of(0, refused)[0].code, -122);
    EXPECT_EQ(Of(0, refused)[0].thread, "docs_mt");

    // Registered after init, and null strings read as empty.
    kivo_docs_reg_uploading_notify(&OnUploading, nullptr);
    kivo_docs_reg_load_notify(&OnLoad, nullptr);
    kivo_docs_reg_get_page_image_notify(&OnPage, nullptr);
    kivo_docs_reg_query_file_info_notify(&OnFileInfo, nullptr);
    kivo_docs_reg_cancel_cache_notify(&OnCancelCache, nullptr);
    struct Case { int slot; uint32_t seq; int code; };
    // The whole list is built before the loop starts, so all five requests are sent before the
    // first wait. Null strings are refused with -2 and a null page request with -112; the codes
    // arrive through the callbacks, while the calls themselves return sequence numbers.
    for (const Case& c : {Case{1, kivo_docs_upload(nullptr, 1, nullptr), -2},
                          Case{4, kivo_docs_load(nullptr, nullptr), -2},
                          Case{5, kivo_docs_get_page_image(nullptr, nullptr), -112},
                          Case{6, kivo_docs_query_file_info(nullptr), -2},
                          Case{10, kivo_docs_cancel_download_cache(99), -2}}) {
        ASSERT_TRUE(WaitFor(c.slot, c.seq)) << c.slot;
        EXPECT_EQ(Of(c.slot, c.seq)[0].code, c.code) << c.slot;
        EXPECT_EQ(Of(c.slot, c.seq)[0].thread, "docs_mt") << c.slot;
    }

    // Cleared: answers are dropped. Answers come in order, so the marker's
    // answer proves the cleared one had its turn.
    kivo_docs_reg_uploading_notify(nullptr, nullptr);
    const uint32_t dropped = kivo_docs_upload("", 1, "");
    // The marker uses the file-info callback, which is still registered. It must be sent after the
    // dropped request, or its answer would prove nothing.
    const uint32_t marker = kivo_docs_query_file_info("");
    ASSERT_TRUE(WaitFor(6, marker));
    EXPECT_TRUE(Of(1, dropped).empty());

    // Cancelling a save-as does nothing and answers nothing.
    EXPECT_EQ(kivo_docs_cancel_download_file(7), 0);
}

TEST(DocsCExports, SettersCheckTheirArguments) {
    EXPECT_EQ(kivo_docs_set_log_folder(nullptr, 4), -105);
    EXPECT_EQ(kivo_docs_set_log_folder("", 4), -105);
    EXPECT_EQ(kivo_docs_set_cache_directory(nullptr), -105);
    // An unknown key and a null key both give null rather than an empty string.
    EXPECT_EQ(kivo_docs_get_custom_config("never-set"), nullptr);
    EXPECT_EQ(kivo_docs_get_custom_config(nullptr), nullptr);
    EXPECT_TRUE(kivo_docs_set_custom_config("k", "v1"));
    const char* value = kivo_docs_get_custom_config("k");
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, "v1");
    // Reading an unchanged value again gives the same pointer, not a new copy for the caller to
    // free.
    EXPECT_EQ(kivo_docs_get_custom_config("k"), value);
    kivo_docs_set_custom_config("k", "v2");
    // The value is fetched again after the change; the earlier pointer is no longer used.
    EXPECT_STREQ(kivo_docs_get_custom_config("k"), "v2");
    // Not initialised: returns at once.
    kivo_docs_uninit();
}

}  // namespace
