/*
 * Writes log records to a numbered set of files and shifts the set when the current file would
 * outgrow its limit. The public setters take the sink's mutex and then use the same unlocked
 * helpers that logging uses. A record is formatted first, so the size check counts the bytes that
 * will really be written. The running size therefore has to be updated along with every write and
 * every rotation.
 */
#include "base/logfile/rotating_file_sink.h"

#include <chrono>
#include <thread>
#include <tuple>

#include <spdlog/details/os.h>

#include "base/logfile/record_format.h"

namespace klogger {
namespace sinks {
namespace {

// The target goes first because a rename onto an existing file fails on Windows. A missing target
// is normal, so the result of the removal is ignored.
bool rename_over(const spdlog::filename_t& source, const spdlog::filename_t& target) {
    (void)spdlog::details::os::remove(target);
    return spdlog::details::os::rename(source, target) == 0;
}

}  // namespace

template <typename Mutex>
rotating_file_sink<Mutex>::rotating_file_sink(spdlog::filename_t base_filename,
                                              std::size_t max_size,
                                              std::size_t max_files,
                                              bool rotate_on_open)
    : base_filename_(std::move(base_filename)), max_size_(max_size), max_files_(max_files) {
    file_helper_.open(calc_filename(base_filename_, 0));
    current_size_ = file_helper_.size();
    // A file left over from an earlier run moves to the backups here; an empty one is kept, so no
    // empty backup arises.
    if (rotate_on_open && current_size_ > 0) {
        rotate_();
        current_size_ = 0;
    }
}

template <typename Mutex>
spdlog::filename_t rotating_file_sink<Mutex>::calc_filename(const spdlog::filename_t& base_filename,
                                                            std::size_t index) {
    spdlog::filename_t stem, extension;
    std::tie(stem, extension) = spdlog::details::file_helper::split_by_extension(base_filename);
    return stem + std::to_string(index + 1) + extension;
}

template <typename Mutex>
spdlog::filename_t rotating_file_sink<Mutex>::filename() {
    std::lock_guard<Mutex> lock(this->mutex_);
    return file_helper_.filename();
}

template <typename Mutex>
void rotating_file_sink<Mutex>::set_scramble_key(const std::string& key) {
    std::lock_guard<Mutex> lock(this->mutex_);
    scramble_key_ = key;
}

template <typename Mutex>
void rotating_file_sink<Mutex>::set_headinfo(const std::string& text) {
    std::lock_guard<Mutex> lock(this->mutex_);
    headinfo_ = text;
    // Calls the unlocked method directly, since log() would lock the same non-recursive mutex
    // again. The text is stored first so that a rotation set off by this record already uses it.
    sink_it_(make_headinfo_record(headinfo_));
}

template <typename Mutex>
void rotating_file_sink<Mutex>::sink_it_(const spdlog::details::log_msg& record) {
    spdlog::memory_buf_t formatted;
    format_record(*this->formatter_, record, scramble_key_, formatted);
    // With a limit of 100 and 90 bytes written, a 10-byte record still fits, while an 11-byte one
    // rotates.
    if (current_size_ + formatted.size() > max_size_) {
        rotate_();
        // Counts the record before it is written; write_headinfo_ then adds its own bytes,
        // although they come first in the file.
        current_size_ = formatted.size();
        write_headinfo_();
    } else {
        current_size_ += formatted.size();
    }
    file_helper_.write(formatted);
}

// Writes straight to the file rather than through sink_it_, so the head record can't set off
// another rotation.
template <typename Mutex>
void rotating_file_sink<Mutex>::write_headinfo_() {
    spdlog::memory_buf_t formatted;
    format_record(*this->formatter_, make_headinfo_record(headinfo_), scramble_key_, formatted);
    file_helper_.write(formatted);
    current_size_ += formatted.size();
}

template <typename Mutex>
void rotating_file_sink<Mutex>::flush_() {
    file_helper_.flush();
}

// Rotation keeps the numbering dense: index i - 1 moves to i, from the
// oldest backup down, then the current file starts empty.
template <typename Mutex>
void rotating_file_sink<Mutex>::rotate_() {
    file_helper_.close();
    // With max_files_ 2, app2.log replaces app3.log, then app1.log becomes app2.log. Going upwards
    // instead would overwrite backups before they had moved. With 0 nothing is renamed and the
    // current file is just emptied.
    for (std::size_t i = max_files_; i > 0; --i) {
        spdlog::filename_t source = calc_filename(base_filename_, i - 1);
        if (!spdlog::details::os::path_exists(source)) {
            continue;
        }
        spdlog::filename_t target = calc_filename(base_filename_, i);
        if (!rename_over(source, target)) {
            // Another process may hold the target briefly; try once more.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!rename_over(source, target)) {
                // Reopens before throwing so that later records still have an open file;
                // truncating it matches the size of 0.
                file_helper_.reopen(true);
                current_size_ = 0;
                spdlog::throw_spdlog_ex("rotating_file_sink: failed renaming " +
                                            spdlog::details::os::filename_to_str(source) + " to " +
                                            spdlog::details::os::filename_to_str(target),
                                        errno);
            }
        }
    }
    file_helper_.reopen(true);
}

// The member bodies live in this source file, so only these two mutex types can be linked from
// elsewhere.
template class rotating_file_sink<std::mutex>;
template class rotating_file_sink<spdlog::details::null_mutex>;

}  // namespace sinks
}  // namespace klogger
