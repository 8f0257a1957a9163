// Writes the speaker test's sound: one second of 440 Hz, 16-bit mono PCM at
// 48 kHz in a WAV file, the tone at 0.3 of full scale like every generated
// tone. Run by the build: speaker_test_wav <output path>.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/test_pattern/test_pattern.h"

namespace {

constexpr int kRate = 48000;
constexpr int kPitch = 440;

void PutLe(std::string* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.wav>\n", argv[0]);
        return 2;
    }
    std::vector<int16_t> samples(kRate);
    kivo::strata::Tone(kPitch).Fill(samples.data(), kRate, kRate);
    const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
    std::string wav = "RIFF";
    PutLe(&wav, 36 + data_bytes, 4);
    wav += "WAVEfmt ";
    PutLe(&wav, 16, 4);           // format chunk size
    PutLe(&wav, 1, 2);            // PCM
    PutLe(&wav, 1, 2);            // mono
    PutLe(&wav, kRate, 4);
    PutLe(&wav, kRate * 2, 4);    // bytes a second
    PutLe(&wav, 2, 2);            // bytes a frame
    PutLe(&wav, 16, 2);           // bits a sample
    wav += "data";
    PutLe(&wav, data_bytes, 4);
    for (int16_t sample : samples) {
        PutLe(&wav, static_cast<uint16_t>(sample), 2);
    }
    const std::string path = argv[1];
    const std::string partial = path + ".part";
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) {
        std::perror(partial.c_str());
        return 1;
    }
    const bool written = std::fwrite(wav.data(), 1, wav.size(), file) == wav.size();
    if (std::fclose(file) != 0 || !written || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::perror(path.c_str());
        return 1;
    }
    return 0;
}
