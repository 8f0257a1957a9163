// The peer's line protocol: one command a line on standard input, one reply
// line ("ok <command> ..." or "error <command> <reason>") for each, and
// "event ..." lines written at any time from any thread.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kivo {
namespace peer {

// Writes one line to standard output at once (thread-safe).
void Emit(const std::string& line);

struct CommandLine {
    std::vector<std::string> words;  // words[0] is the command
    // The words from `index` on, joined by single spaces ("" past the end).
    std::string Rest(size_t index) const;
    // Word `index`, or `fallback` past the end.
    std::string Word(size_t index, const std::string& fallback = "") const;
};

class CommandTable {
  public:
    // The handler writes the reply text that follows "ok <command>", or on
    // failure (false) the reason that follows "error <command>".
    using Handler = std::function<bool(const CommandLine&, std::string* reply)>;

    void Add(const std::string& name, size_t min_words, Handler handler);
    // The reply line for one input line.
    std::string Run(const std::string& line) const;

  private:
    struct Entry {
        size_t min_words;
        Handler handler;
    };
    std::map<std::string, Entry> handlers_;
};

// A mode of the peer: what drives it and which commands it has.
class PeerMode {
  public:
    virtual ~PeerMode() = default;
    virtual void Register(CommandTable* table) = 0;
    // At "quit" or the end of input.
    virtual void Shutdown() = 0;
};

}  // namespace peer
}  // namespace kivo
