// A data-centre table for tests: GUID, upload sequence numbers and texts as
// the test sets them, and the upload callback it stored, callable from any
// thread. Installed while an instance lives; one at a time.
#pragma once

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "core_service/halladc_functions.h"

namespace sorvel_test {

// Fills a function table with captureless lambdas that answer from one static State, and installs
// the table for as long as the instance lives. The setters script what the table returns. An
// upload runs through the table: startLogUpload keeps the text and hands out nextSeq,
// setLogUploadCallback stores the function with its context, and finishUpload later calls that
// pair. Because State is shared by all instances, a second live instance would reset and reuse the
// first one's script.
class ScriptedHallaDc {
  public:
    ScriptedHallaDc() {
        state().reset();
        // An unset GUID reads as null, not as an empty string. Otherwise the pointer leads into
        // the stored string and holds until the GUID is next set or reset.
        m_table.getGuid = [] { return state().guid.empty() ? nullptr : state().guid.c_str(); };
        m_table.getPlatformType = [] { return 7; };
        m_table.getPlatformInfo = [] { return "test platform"; };
        // The number is not advanced here: two uploads in a row both get 1 unless setNextSeq() is
        // called between them.
        m_table.startLogUpload = [](const char* text) {
            state().lastText = text ? text : "";
            return state().nextSeq;
        };
        m_table.setLogUploadCallback = [](kivo_halladc_upload_log_func fn, void* context) {
            std::lock_guard<std::mutex> lock(state().mutex);
            state().callback = fn;
            state().context = context;
        };
        m_table.uploadLogNames = [](char* buffer) { fill(buffer, state().names); };
        m_table.logUploadThreshold = [] { return 4096u; };
        m_table.logUploadZipPath = [](char* buffer) { fill(buffer, state().zipPath); };
        // The table is a member, so the destructor must install null before it goes.
        setHallaDcFunctions(&m_table);
    }
    ~ScriptedHallaDc() { setHallaDcFunctions(nullptr); }

    void setGuid(const std::string& guid) { state().guid = guid; }
    void setNextSeq(unsigned seq) { state().nextSeq = seq; }
    // The exports write up to 1023 bytes and a terminator.
    void setNames(const std::string& names) { state().names = names; }
    void setZipPath(const std::string& path) { state().zipPath = path; }
    std::string lastText() const { return state().lastText; }
    bool hasCallback() const {
        std::lock_guard<std::mutex> lock(state().mutex);
        return state().callback != nullptr;
    }
    // What the library does when an upload ends (any thread).
    void finishUpload(unsigned seq, int code) {
        kivo_halladc_upload_log_func fn;
        void* context;
        {
            std::lock_guard<std::mutex> lock(state().mutex);
            fn = state().callback;
            context = state().context;
        }
        // Called after the lock is released: a callback that registers or removes itself takes the
        // same non-recursive mutex and would deadlock under it.
        if (fn != nullptr)
            fn(seq, code, context);
    }
    // The context last registered, even after it was removed.
    void finishUploadWithContext(unsigned seq, int code, void* context) {
        kivo_halladc_upload_log_func fn = state().lastCallback;
        if (fn != nullptr)
            fn(seq, code, context);
    }
    void* lastContext() const { return state().lastContext; }
    // Call this while the callback is still registered; after its removal the snapshot is null and
    // finishUploadWithContext() calls nothing.
    void rememberCurrent() {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().lastCallback = state().callback;
        state().lastContext = state().context;
    }

  private:
    struct State {
        std::string guid;
        unsigned nextSeq = 1;
        std::string names;
        std::string zipPath;
        std::string lastText;
        mutable std::mutex mutex;
        kivo_halladc_upload_log_func callback = nullptr;
        void* context = nullptr;
        kivo_halladc_upload_log_func lastCallback = nullptr;
        void* lastContext = nullptr;
        void reset() {
            std::lock_guard<std::mutex> lock(mutex);
            guid.clear();
            nextSeq = 1;
            names.clear();
            zipPath.clear();
            lastText.clear();
            callback = nullptr;
            context = nullptr;
            lastCallback = nullptr;
            lastContext = nullptr;
        }
    };
    static State& state() {
        static State instance;
        return instance;
    }
    // A text of 2000 bytes is cut to 1023 with the terminator at index 1023, so the caller's
    // buffer needs up to 1024 bytes.
    static void fill(char* buffer, const std::string& text) {
        const size_t length = std::min<size_t>(text.size(), 1023);
        std::memcpy(buffer, text.data(), length);
        buffer[length] = '\0';
    }

    HallaDcFunctions m_table;
};

}  // namespace sorvel_test
