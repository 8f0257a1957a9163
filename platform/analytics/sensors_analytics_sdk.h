// Stand-in of the analytics SDK: the calls the analytics wrapper makes,
// recorded in order under one mutex instead of being stored and sent.
// Thread-safe.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sensors_analytics {

// The properties of one event or profile, by key.
class PropertiesNode {
  public:
    void SetString(const std::string& key, const std::string& value);
    void SetNumber(const std::string& key, int value);
    void SetBool(const std::string& key, bool value);
    void SetDateTime(const std::string& key, const std::string& value);
    void SetList(const std::string& key, const std::vector<std::string>& values);

    // "kind:value" by key (lists joined with ","), in the order set.
    const std::vector<std::pair<std::string, std::string>>& entries() const { return m_entries; }

  private:
    std::vector<std::pair<std::string, std::string>> m_entries;
};

class Sdk {
  public:
    static bool Init(const std::string& stat_file,
                     const std::string& server_url,
                     const std::string& distinct_id,
                     bool login_id,
                     int max_staged_record_count);
    static void Track(const std::string& event, const PropertiesNode& properties);
    static void Login(const std::string& login_id);
    static void ProfileSet(const PropertiesNode& properties);
    static bool Flush();
    static bool FlushPart(int part_size, bool drop_failed_record);
    static void Shutdown();
};

namespace testing {

// One recorded call: its name and its arguments as text.
struct Call {
    std::string name;
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> properties;
};

std::vector<Call> calls();
void clearCalls();
// Runs inside Flush and FlushPart (so a test can hold a flush); null: none.
void setFlushHook(void (*hook)());

}  // namespace testing
}  // namespace sensors_analytics
