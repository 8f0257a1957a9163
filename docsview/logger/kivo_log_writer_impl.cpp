/*
 * Carries log lines from the calling threads to a ring of numbered files. Write builds and
 * scrambles a line on the caller, Enqueue adds it to pending_, and Drain, on the writer's task,
 * hands it to WriteLine, which moves to the next file once the size limit is passed. Init picks
 * the starting file, queues its opening and only then lets Write through; Uninit queues the
 * closing and stops the task. mutex_ guards the names and the head, pending_mutex_ the waiting
 * records, while file_ has no lock because the jobs that touch it run on one task.
 */
#include "docsview/logger/kivo_log_writer_impl.h"

#include <cstring>
#include <ctime>

#include "base/io/kivo_directory.h"
#include "base/io/kivo_file.h"
#include "base/io/kivo_io.h"
#include "base/socket/kivo_task_io.h"
#include "base/task/kivo_queue_runner.h"
#include "base/thread/kivo_thread.h"
#include "base/thread/kivo_time.h"
#include "docsview/logger/kivo_log_mgr_impl.h"
#include "docsview/logger/kivo_log_scramble.h"

namespace KIVO {
namespace LOGGER {
namespace {

// Lines of writers below level 4 since the process started: every fourth one
// flushes. Shared by all writers.
std::atomic<unsigned> g_flush_counter{0};

const char* LevelName(int level) {
    switch (level) {
        case kKivoLogError:
            return "[error]";
        case kKivoLogWarn:
            return "[warn]";
        case kKivoLogNotice:
            return "[notice]";
        case kKivoLogDebug:
            return "[debug]";
        default:
            // Levels below 0 pass the level test; they read as the gravest.
            return "[panic]";
    }
}

std::string HeadRecord(const std::string& text) {
    return ScrambleLogText("[*** " + text + " ***]\n");
}

}  // namespace

// head_ starts as the frame around an empty text, so files opened before any SetHeadInfo still
// begin with a head record.
KivoLogWriterImpl::KivoLogWriterImpl(const std::string& name)
    : name_(name),
      task_(new CKIVOTaskIO(("KivoLogWriter" + name).c_str(), 10, 1)),
      runner_(std::make_unique<UTILS::CKivoQueueRunner>()),
      head_(HeadRecord("")) {}

KivoLogWriterImpl::~KivoLogWriterImpl() {
    // Queued lines are written before the task ends.
    task_->Stop();
    // The runner may go only after the task has stopped, since jobs are handed over through it.
    // CloseFile then runs on the destroying thread with no job left to touch file_.
    runner_.reset();
    CloseFile();
    task_->Release();
}

// Puts the number before the first dot: "app.log.txt" with 2 gives "app2.log.txt", and "app" gives
// "app2". It reads folder_ and file_name_ without locking, so callers hold mutex_; locking it
// again in here would deadlock.
std::string KivoLogWriterImpl::FilePath(int index) const {
    const size_t dot = file_name_.find('.');
    const std::string base = dot == std::string::npos ? file_name_ : file_name_.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : file_name_.substr(dot);
    return folder_ + base + std::to_string(index) + ext;
}

void KivoLogWriterImpl::Init(const std::string& folder,
                             const std::string& fileName,
                             uint64_t maxFileSize,
                             int fileCount) {
    // A second Init at the same moment waits here, then finds initialised_ set and returns, so the
    // first caller's settings stand.
    std::lock_guard<std::mutex> lifecycle(lifecycle_mutex_);
    if (initialised_.load(std::memory_order_acquire))
        return;
    KivoLogMgrImpl::Instance()->Start();
    if (!task_->IsStarted())
        task_->Start();

    std::string stored = folder;
    for (char& c : stored) {
        if (c == '\\')
            c = '/';
    }
    const std::string created = stored;
    std::unique_lock<std::mutex> lock(mutex_);
    // Every trailing separator goes, so exactly one is put back.
    while (stored.size() > 1 && stored.back() == '/')
        stored.pop_back();
    if (!created.empty() && !kivo::io::CDirectory::IsExisted(created.c_str()))
        kivo::io::CDirectory::Create(created.c_str());
    // FilePath joins folder and name directly, so the slash must be there: "a\b//" has become
    // "a/b" and is stored as "a/b/", while the root stays "/".
    folder_ = stored == "/" ? stored : stored + "/";
    file_name_ = fileName;
    max_file_size_ = maxFileSize;
    file_count_ = fileCount < 1 ? 1 : fileCount;

    // Takes the lowest number whose file is missing or still below the limit. When all are full,
    // current_index_ keeps its value, and WriteLine rotates on from there.
    for (int i = 1; i <= file_count_; ++i) {
        const std::string path = FilePath(i);
        if (!kivo::io::CFile::IsExisted(path.c_str()) ||
            static_cast<uint64_t>(kivoio_fsize(path.c_str())) < max_file_size_) {
            current_index_ = i;
            break;
        }
    }
    // Matters when a later Init asks for fewer files: with the number at 3 and two files, both
    // full, it goes back to 1.
    if (current_index_ > file_count_)
        current_index_ = 1;
    // The file is opened for appending, so the bytes already in it count towards the limit.
    const long long size = kivoio_fsize(FilePath(current_index_).c_str());
    current_size_ = size > 0 ? static_cast<uint64_t>(size) : 0;
    log_files_.clear();
    for (int i = 1; i <= file_count_; ++i)
        log_files_.push_back(FilePath(i));
    // The head as it is now: a later SetHeadInfo follows in queue order.
    std::string path = FilePath(current_index_);
    std::string head = head_;
    lock.unlock();

    Queue([this, path, head] {
        if (file_)
            return;
        file_ = fopen(path.c_str(), "ab+");
        if (file_)
            WriteRecord(head);
    });
    // Set last: a Write that sees it true queues its drain behind the opening job and so finds the
    // file open.
    initialised_.store(true, std::memory_order_release);
}

void KivoLogWriterImpl::Uninit() {
    std::lock_guard<std::mutex> lifecycle(lifecycle_mutex_);
    if (!initialised_.load(std::memory_order_acquire))
        return;
    // The closing is queued before the stop, so it runs after the lines already waiting.
    runner_->post_job([this] { CloseFile(); }, task_);
    {
        std::lock_guard<std::mutex> stopping(stop_mutex_);
        task_->Stop();
    }
    KivoLogMgrImpl::Instance()->Stop();
    initialised_.store(false, std::memory_order_release);
}

void KivoLogWriterImpl::SetHeadInfo(const std::string& text) {
    std::string head = HeadRecord(text);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        head_ = head;
    }
    // While the writer is not open the text is only kept in head_, and the next Init writes it.
    if (initialised_.load(std::memory_order_acquire))
        Enqueue(true, std::move(head));
}

// There is no lower bound: at -1 even lines of level 0 are dropped by the test in Write.
void KivoLogWriterImpl::SetLevel(int level) {
    if (level <= kKivoLogDebug)
        level_.store(level, std::memory_order_relaxed);
}

int KivoLogWriterImpl::GetLevel() {
    return level_.load(std::memory_order_relaxed);
}

std::string KivoLogWriterImpl::MakePrefix(int level) {
    char buffer[1024];
    // The local time text changes once a second: each thread keeps its last.
    thread_local time_t stamp_second = -1;
    thread_local char stamp[64];
    thread_local size_t stamp_length = 0;
    const time_t now = time(nullptr);
    if (now != stamp_second) {
        struct tm local {};
        localtime_r(&now, &local);
        stamp_length = strftime(stamp, sizeof(stamp), "[%Y-%m-%d %H:%M:%S,", &local);
        stamp_second = now;
    }
    // The stamp is copied without its terminator; the snprintf below continues at that point, ends
    // the text and cuts it if a long thread name would overrun the buffer.
    memcpy(buffer, stamp, stamp_length);
    size_t n = stamp_length;
    const char* thread = kivothread_getname();
    if (!thread || !*thread)
        thread = "thread";
    // With a tick count of 12007, level 2 and no thread name, the part after the stamp reads
    // "7][warn][thread:" and then the thread id and "]".
    snprintf(buffer + n, sizeof(buffer) - n, "%u]%s[%s:%d]", kivo_gettickcount() % 1000u,
             LevelName(level), thread, static_cast<int>(kivothread_selfid()));
    return buffer;
}

void KivoLogWriterImpl::Write(int level, const std::string& text, bool withPrefix) {
    if (!initialised_.load(std::memory_order_acquire) ||
        level > level_.load(std::memory_order_relaxed))
        return;
    std::string line;
    if (withPrefix) {
        line = MakePrefix(level);
        line.reserve(line.size() + text.size() + 1);
        line += text;
    } else {
        line.reserve(text.size() + 1);
        line = text;
    }
    line.push_back('\n');
    ScrambleLogTextInPlace(line);
    Enqueue(false, std::move(line));
}

void KivoLogWriterImpl::Enqueue(bool head, std::string record) {
    bool first;
    {
        std::lock_guard<std::mutex> lock(pending_mutex_);
        // Three records arriving before the drain runs cost one job: the first finds the list
        // empty and queues it, the other two just append. The test and the push share one lock, so
        // two callers cannot both see an empty list.
        first = pending_.empty();
        pending_.push_back({head, std::move(record)});
    }
    // One drain job serves every record that comes while it waits.
    if (first)
        Queue([this] { Drain(); });
}

void KivoLogWriterImpl::Drain() {
    std::vector<PendingRecord> records;
    {
        std::lock_guard<std::mutex> lock(pending_mutex_);
        // Swapping empties the list in one step: callers are not held up by the disk writes, and
        // the next record finds the list empty and queues a new drain.
        records.swap(pending_);
    }
    for (const PendingRecord& record : records) {
        if (!record.head)
            WriteLine(record.text);
        else if (file_)
            WriteRecord(record.text);
    }
}

void KivoLogWriterImpl::WriteLine(const std::string& scrambled) {
    if (!file_)
        return;
    // The size is tested before the write, so a file may pass the limit by one line. With a limit
    // of 100 and a size of 95, a 20-byte line is still written and brings the count to 116; the
    // next line rotates.
    if (current_size_ > max_file_size_) {
        CloseFile();
        const int old_index = current_index_;
        // With three files the numbers run 1, 2, 3, 1. With one file the number stays 1, and that
        // file is removed and begun again.
        current_index_ = current_index_ >= file_count_ ? 1 : current_index_ + 1;
        std::string path, old_path, head;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            path = FilePath(current_index_);
            old_path = FilePath(old_index);
            head = head_;
        }
        // The file opens in append mode, so without the removal new lines would follow the old
        // round's content.
        kivo::io::CFile::Remove(path.c_str());
        current_size_ = 0;
        file_ = fopen(path.c_str(), "ab+");
        if (file_) {
            WriteRecord(head);
        } else {
            // Logging goes on in the previous file, with a note on which path failed.
            // current_index_ has already moved, so the next rotation tries the number after the
            // failed one.
            file_ = fopen(old_path.c_str(), "ab+");
            if (file_)
                WriteRecord(ScrambleLogText("*** open log file error:" + path + "\n"));
        }
        if (!file_)
            return;
    }
    current_size_ += scrambled.size() + 1;
    fwrite(scrambled.data(), 1, scrambled.size(), file_);
    // The test uses the writer's level, not the line's. The old counter value is checked, so
    // counts 0, 4 and 8 flush; as all writers share the counter, one writer may go more than four
    // lines without a flush.
    if (level_.load(std::memory_order_relaxed) == kKivoLogDebug ||
        g_flush_counter.fetch_add(1, std::memory_order_relaxed) % 4 == 0)
        fflush(file_);
}

void KivoLogWriterImpl::Flush() {
    // Waiting for a job on the task that has to run it would never end.
    if (CKIVOTaskBase::GetCurrentTask() == task_)
        return;
    // A stop between the test and the wait would leave the job queued on an
    // ended loop and the caller waiting for good.
    std::lock_guard<std::mutex> stopping(stop_mutex_);
    if (!task_->IsStarted())
        return;
    runner_->sync_job(
        [this] {
            if (file_)
                fflush(file_);
        },
        task_);
}

// Callers make sure file_ is open. The bytes are not added to current_size_, so head and error
// records do not bring a rotation closer.
void KivoLogWriterImpl::WriteRecord(const std::string& scrambled) {
    fwrite(scrambled.data(), 1, scrambled.size(), file_);
    fflush(file_);
}

void KivoLogWriterImpl::CloseFile() {
    if (file_) {
        fclose(file_);
        file_ = nullptr;
    }
}

void KivoLogWriterImpl::Queue(std::function<void()> job) {
    UTILS::CKivoQueueRunner::run_job(runner_.get(), job, task_);
}

const std::vector<std::string>& KivoLogWriterImpl::GetLogFiles() {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_files_;
}

std::string KivoLogWriterImpl::GetFolder() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return folder_;
}

}  // namespace LOGGER
}  // namespace KIVO
