// What a peer received per played stream: frames with their numbers and
// hue, and the latest half second of audio for its pitch. Thread-safe.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace kivo {
namespace peer {

class StreamStats {
  public:
    void OnFrame(const std::string& stream_id,
                 const unsigned char* bgra,
                 int width,
                 int height,
                 int stride);
    void OnAudio(const std::string& stream_id, const short* samples, size_t count, int rate);
    // "frames=N first=F last=L rising=0|1 hue=H pitch=P width=W height=H".
    std::string Report(const std::string& stream_id);

  private:
    struct Stream {
        int frames = 0;
        unsigned int first = 0;
        unsigned int last = 0;
        bool rising = true;
        int hue = -1;
        int width = 0;
        int height = 0;
        int rate = 48000;
        std::vector<short> audio;
    };
    std::mutex mutex_;
    std::map<std::string, Stream> streams_;
};

}  // namespace peer
}  // namespace kivo
