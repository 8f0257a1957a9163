// The C interface's answers as a host hears them: each notification the
// tests follow (init, convert status, load, page image) recorded with its
// sequence number and the name of the thread it came on. Find() looks
// without waiting, so a Qt test can poll it from its own event loop; Wait()
// blocks for up to 60 s. Any thread.
#pragma once

#include <pthread.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "docsview/sdk/kivo_docs_api.h"

namespace docs_testing {

enum AnswerSlot { kInitAnswer = 0, kConvertAnswer = 2, kLoadAnswer = 4, kPageAnswer = 5 };

struct Answer {
    int slot;
    uint32_t seq;
    int code;
    int status;  // convert: its status; load: page count of sub-file 0; page: its status
    std::string text;  // convert: the file ID; load: the name
    int count;         // load: sub-files
    std::vector<uint32_t> pixel;  // page: the image's middle pixel bytes
    std::string thread;
    std::vector<uint32_t> probes;  // page: the bytes of each pixel of ProbePoints()
};

class Answers {
  public:
    // Registers this object for the four notifications; one at a time.
    void Listen() {
        kivo_docs_reg_init_notify(
            [](uint32_t seq, KivoDocsErrorCode code, void* self) {
                static_cast<Answers*>(self)->Record({kInitAnswer, seq, code, 0, "", 0, {}, "", {}});
            },
            this);
        kivo_docs_reg_convert_status_notify(
            [](uint32_t seq, KivoDocsErrorCode code, const KivoDocsConvertInfo* info, void* self) {
                static_cast<Answers*>(self)->Record(
                    {kConvertAnswer, seq, code, info ? static_cast<int>(info->status) : -1,
                     info ? info->file_id : "", 0, {}, "", {}});
            },
            this);
        kivo_docs_reg_load_notify(
            [](uint32_t seq, KivoDocsErrorCode code, KivoDocsType, const char* name,
               const KivoDocsSubFile* files, int32_t count, void* self) {
                static_cast<Answers*>(self)->Record(
                    {kLoadAnswer, seq, code,
                     files && count > 0 ? static_cast<int>(files[0].page_count) : -1,
                     name ? name : "", count, {}, "", {}});
            },
            this);
        kivo_docs_reg_get_page_image_notify(
            [](uint32_t seq, KivoDocsErrorCode code, KivoDocsStatus status, KivoDocsImageSource,
               const KivoDocsPageReply* reply, void* self) {
                Answer answer{kPageAnswer, seq, code, static_cast<int>(status), "", 0, {}, "", {}};
                if (reply && reply->pixels && reply->width > 0 && reply->height > 0) {
                    answer.pixel = PixelAt(reply, 0.5, 0.5);
                    for (const auto& point : ProbePoints()) {
                        const std::vector<uint32_t> bytes = PixelAt(reply, point.first, point.second);
                        answer.probes.insert(answer.probes.end(), bytes.begin(), bytes.end());
                    }
                }
                static_cast<Answers*>(self)->Record(std::move(answer));
            },
            this);
    }

    // Points of a page as fractions of its width and height, corners inset.
    static std::vector<std::pair<double, double>> ProbePoints() {
        return {{0.1, 0.1}, {0.9, 0.1}, {0.5, 0.5}, {0.1, 0.9}, {0.9, 0.9}};
    }

    // The first answer of the slot and sequence number (of that status when
    // `status` is 0 or more; with `or_failure`, a failed answer too).
    bool Find(int slot, uint32_t seq, int status, Answer* out, bool or_failure = false) const {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const Answer& a : answers_) {
            if (a.slot == slot && a.seq == seq &&
                (status < 0 || a.status == status || (or_failure && a.code != 0))) {
                *out = a;
                return true;
            }
        }
        return false;
    }

    bool Wait(int slot, uint32_t seq, int status, Answer* out, bool or_failure = false) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end) {
            if (Find(slot, seq, status, out, or_failure))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    std::vector<Answer> All() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return answers_;
    }

  private:
    static std::vector<uint32_t> PixelAt(const KivoDocsPageReply* reply, double x, double y) {
        const int column = static_cast<int>(reply->width * x);
        const int row = static_cast<int>(reply->height * y);
        const unsigned char* p = reply->pixels + 4 * (reply->width * row + column);
        return std::vector<uint32_t>(p, p + 4);
    }

    void Record(Answer answer) {
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        answer.thread = name;
        std::lock_guard<std::mutex> lock(mutex_);
        answers_.push_back(std::move(answer));
    }

    mutable std::mutex mutex_;
    std::vector<Answer> answers_;
};

}  // namespace docs_testing
