#include "base/logfile/file_sink.h"

#include "base/logfile/record_format.h"

namespace klogger {
namespace sinks {

template <typename Mutex>
file_sink<Mutex>::file_sink(const spdlog::filename_t& filename, bool truncate) {
    file_helper_.open(filename, truncate);
}

template <typename Mutex>
const spdlog::filename_t& file_sink<Mutex>::filename() const {
    return file_helper_.filename();
}

template <typename Mutex>
void file_sink<Mutex>::set_scramble_key(const std::string& key) {
    std::lock_guard<Mutex> lock(this->mutex_);
    scramble_key_ = key;
}

template <typename Mutex>
void file_sink<Mutex>::set_headinfo(const std::string& text) {
    std::lock_guard<Mutex> lock(this->mutex_);
    sink_it_(make_headinfo_record(text));
}

template <typename Mutex>
void file_sink<Mutex>::sink_it_(const spdlog::details::log_msg& record) {
    spdlog::memory_buf_t formatted;
    format_record(*this->formatter_, record, scramble_key_, formatted);
    file_helper_.write(formatted);
}

template <typename Mutex>
void file_sink<Mutex>::flush_() {
    file_helper_.flush();
}

template class file_sink<std::mutex>;
template class file_sink<spdlog::details::null_mutex>;

}  // namespace sinks
}  // namespace klogger
