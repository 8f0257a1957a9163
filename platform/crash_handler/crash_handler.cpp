#include "platform/crash_handler/crash_handler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kivo_crash {

namespace {

std::atomic<ExceptionHandler*> g_current{nullptr};
std::atomic<bool> g_handling{false};

constexpr size_t kAltStackSize = 256 * 1024;
void* g_alt_stack = nullptr;

// Decimal or hex text of `value` into `out` (NUL-terminated); returns its length.
size_t FormatNumber(unsigned long value, unsigned base, char* out, size_t size) {
    char digits[32];
    size_t count = 0;
    do {
        const unsigned digit = static_cast<unsigned>(value % base);
        digits[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        value /= base;
    } while (value != 0 && count < sizeof(digits));
    size_t length = 0;
    while (count > 0 && length + 1 < size)
        out[length++] = digits[--count];
    out[length] = '\0';
    return length;
}

void WriteText(int fd, const char* text) {
    size_t left = strlen(text);
    while (left > 0) {
        const ssize_t written = write(fd, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= static_cast<size_t>(written);
    }
}

void WriteNumber(int fd, unsigned long value) {
    char text[32];
    FormatNumber(value, 10, text, sizeof(text));
    WriteText(fd, text);
}

void EnsureAltStack() {
    if (g_alt_stack == nullptr)
        g_alt_stack = malloc(kAltStackSize);
    if (g_alt_stack == nullptr)
        return;
    stack_t stack;
    memset(&stack, 0, sizeof(stack));
    stack.ss_sp = g_alt_stack;
    stack.ss_size = kAltStackSize;
    sigaltstack(&stack, nullptr);
}

}  // namespace

struct CrashSignalDispatch {
    static void OnSignal(int signal_number, siginfo_t*, void*) {
        ExceptionHandler* handler = g_current.load();
        if (!g_handling.exchange(true) && handler != nullptr)
            handler->HandleSignal(signal_number);
        // Die of the same signal: the previous disposition (or the default)
        // takes it once this handler returns.
        bool restored = false;
        const std::vector<int>& signals = ExceptionHandler::HandledSignals();
        for (size_t i = 0; handler != nullptr && i < signals.size(); ++i) {
            if (signals[i] == signal_number && i < handler->previous_actions_.size())
                restored = sigaction(signal_number, &handler->previous_actions_[i], nullptr) == 0;
        }
        if (!restored)
            signal(signal_number, SIG_DFL);
        raise(signal_number);
    }
};

const std::vector<int>& ExceptionHandler::HandledSignals() {
    static const std::vector<int> signals = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS, SIGTRAP};
    return signals;
}

ExceptionHandler::ExceptionHandler(const std::string& dump_dir,
                                   FilterCallback filter,
                                   DumpCallback callback,
                                   void* context,
                                   bool install)
    : dump_dir_(dump_dir), filter_(filter), callback_(callback), context_(context) {
    if (!install)
        return;
    // backtrace() loads its unwinder on first use; do that now, not in a crash.
    void* frames[4];
    backtrace(frames, 4);
    EnsureAltStack();

    struct sigaction action;
    memset(&action, 0, sizeof(action));
    sigemptyset(&action.sa_mask);
    for (int handled : HandledSignals())
        sigaddset(&action.sa_mask, handled);
    action.sa_sigaction = &CrashSignalDispatch::OnSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    previous_actions_.resize(HandledSignals().size());
    for (size_t i = 0; i < HandledSignals().size(); ++i)
        sigaction(HandledSignals()[i], &action, &previous_actions_[i]);
    previous_ = g_current.exchange(this);
    installed_ = true;
}

ExceptionHandler::~ExceptionHandler() {
    if (!installed_)
        return;
    for (size_t i = 0; i < HandledSignals().size(); ++i)
        sigaction(HandledSignals()[i], &previous_actions_[i], nullptr);
    ExceptionHandler* expected = this;
    g_current.compare_exchange_strong(expected, previous_);
}

void ExceptionHandler::HandleSignal(int signal_number) {
    if (filter_ != nullptr && !filter_(context_))
        return;
    char dump_id[64];
    const bool written = WriteReport(signal_number, dump_id, sizeof(dump_id));
    if (callback_ != nullptr)
        callback_(dump_dir_.c_str(), dump_id, context_, written);
}

bool ExceptionHandler::WriteReport(int signal_number, char* dump_id, size_t dump_id_size) {
    // "<pid>-<seconds>-<nanoseconds>" in hex: unique without allocating.
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    size_t length = FormatNumber(static_cast<unsigned long>(getpid()), 16, dump_id, dump_id_size);
    const unsigned long parts[] = {static_cast<unsigned long>(now.tv_sec),
                                   static_cast<unsigned long>(now.tv_nsec)};
    for (unsigned long part : parts) {
        if (length + 2 >= dump_id_size)
            break;
        dump_id[length++] = '-';
        length += FormatNumber(part, 16, dump_id + length, dump_id_size - length);
    }

    char path[4096];
    const size_t dir_length = dump_dir_.size();
    if (dir_length + 1 + length + 5 >= sizeof(path))
        return false;
    memcpy(path, dump_dir_.data(), dir_length);
    path[dir_length] = '/';
    memcpy(path + dir_length + 1, dump_id, length);
    memcpy(path + dir_length + 1 + length, ".dmp", 5);

    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    WriteText(fd, "signal: ");
    WriteNumber(fd, static_cast<unsigned long>(signal_number));
    WriteText(fd, "\npid: ");
    WriteNumber(fd, static_cast<unsigned long>(getpid()));
    WriteText(fd, "\ntime: ");
    WriteNumber(fd, static_cast<unsigned long>(now.tv_sec));
    WriteText(fd, "\nbacktrace:\n");
    void* frames[128];
    const int count = backtrace(frames, 128);
    backtrace_symbols_fd(frames, count, fd);
    close(fd);
    return true;
}

bool LaunchDetached(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        setsid();
        if (fork() == 0) {
            execv(argv[0], argv.data());
        }
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

}  // namespace kivo_crash
