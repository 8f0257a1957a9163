/*
 * Splits a command line into words, runs the handler registered under the first one and builds a
 * single "ok" or "error" reply from its result. Run returns that reply without printing it; Emit
 * is the way to standard output.
 */
#include "testing/peer/peer_io.h"

#include <cstdio>
#include <mutex>
#include <sstream>

namespace kivo {
namespace peer {

// The lock keeps lines from different threads whole, and the flush lets a reader on a pipe see
// each at once.
void Emit(const std::string& line) {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    fputs(line.c_str(), stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

std::string CommandLine::Rest(size_t index) const {
    std::string rest;
    for (size_t i = index; i < words.size(); ++i) {
        // Words are joined by single spaces, so longer gaps in the typed text shrink to one.
        rest += (i > index ? " " : "") + words[i];
    }
    return rest;
}

std::string CommandLine::Word(size_t index, const std::string& fallback) const {
    return index < words.size() ? words[index] : fallback;
}

void CommandTable::Add(const std::string& name, size_t min_words, Handler handler) {
    // A name added twice keeps the later handler.
    handlers_[name] = Entry{min_words, std::move(handler)};
}

std::string CommandTable::Run(const std::string& line) const {
    CommandLine command;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        command.words.push_back(word);
    }
    if (command.words.empty()) {
        return "error - empty line";
    }
    const std::string& name = command.words[0];
    auto entry = handlers_.find(name);
    if (entry == handlers_.end()) {
        return "error " + name + " unknown command";
    }
    if (command.words.size() < entry->second.min_words) {
        return "error " + name + " too few arguments";
    }
    std::string reply;
    const bool ok = entry->second.handler(command, &reply);
    return (ok ? "ok " : "error ") + name + (reply.empty() ? "" : " " + reply);
}

}  // namespace peer
}  // namespace kivo
