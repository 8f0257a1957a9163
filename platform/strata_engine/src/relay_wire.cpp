/*
 * Builds the type byte and body of outgoing messages, and reads the video and audio ones back. The
 * encoders append their fields in wire order through the Put helpers, and the decoders take them
 * in that same order through a bounds-checked reader, so a field changed on one side has to change
 * on the other. Decoding copies no pixels or samples: the result holds an offset into the message,
 * which must stay alive while they are read. The functions share no state.
 */
#include "platform/strata_engine/src/relay_wire.h"

namespace kivo {
namespace strata {
namespace {

void PutU16(std::string* out, uint16_t value) {
    out->push_back(static_cast<char>(value & 0xFF));
    out->push_back(static_cast<char>(value >> 8));
}

// Shifting the value instead of copying its memory gives the same byte order on every host: 1000
// (0x3E8) goes out as E8 03 00 00.
void PutU32(std::string* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

void PutU64(std::string* out, uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

void PutStreamId(std::string* out, const std::string& stream_id) {
    // The length goes out as one byte, so an ID is cut at 255 bytes: one of 300 bytes is written
    // as length 255 and its first 255 bytes, and the body stays readable.
    const size_t length = stream_id.size() > 255 ? 255 : stream_id.size();
    out->push_back(static_cast<char>(length));
    out->append(stream_id, 0, length);
}

// Reads little-endian numbers and byte runs; any read past the end fails
// the whole decode.
class Reader {
  public:
    // `at` must not lie past the end of `data`, because left() and Need() subtract it unsigned.
    // The decoders start at 1 after checking that the message is not empty.
    Reader(std::string_view data, size_t at) : data_(data), at_(at) {}
    bool ok() const { return ok_; }
    size_t at() const { return at_; }
    size_t left() const { return ok_ ? data_.size() - at_ : 0; }
    uint64_t Number(int bytes) {
        if (!Need(bytes)) {
            return 0;
        }
        uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            // The cast to unsigned char comes before the widening; a byte of 0x80 or more could
            // otherwise be sign-extended and set all the higher bits. The bytes 10 27 give 0x2710,
            // which is 10000.
            value |= static_cast<uint64_t>(static_cast<unsigned char>(data_[at_ + i])) << (8 * i);
        }
        at_ += bytes;
        return value;
    }
    std::string Bytes(size_t count) {
        if (!Need(count)) {
            return std::string();
        }
        std::string out(data_.substr(at_, count));
        at_ += count;
        return out;
    }

  private:
    // Failure sticks: after one short read, every later read returns 0 or an empty string and
    // moves nothing, so a decoder can read all fields and check ok() once.
    bool Need(size_t count) {
        if (!ok_ || data_.size() - at_ < count) {
            ok_ = false;
        }
        return ok_;
    }
    std::string_view data_;
    size_t at_;
    bool ok_ = true;
};

}  // namespace

std::string EncodeControl(const std::string& json) {
    std::string out(1, static_cast<char>(kWireControl));
    out += json;
    return out;
}

WireMessage EncodeVideo(const WireVideo& header, std::shared_ptr<const unsigned char> pixels) {
    WireMessage message;
    std::string& out = message.head;
    out.reserve(1 + 1 + header.stream_id.size() + 36 + header.sei.size());
    out.push_back(static_cast<char>(header.base_layer ? kWireBaseVideo : kWireVideo));
    PutStreamId(&out, header.stream_id);
    PutU32(&out, header.width);
    PutU32(&out, header.height);
    PutU32(&out, header.stride);
    PutU32(&out, header.frame_number);
    PutU64(&out, header.time_ms);
    PutU32(&out, header.encoded_bytes);
    PutU32(&out, static_cast<uint32_t>(header.sei.size()));
    out += header.sei;
    // Widened before multiplying, so that the product is not cut to 32 bits where size_t is
    // larger.
    const size_t pixel_bytes = static_cast<size_t>(header.stride) * header.height;
    if (pixel_bytes > 0 && pixels) {
        // The message shares ownership of the pixels, so they must not be changed while it waits
        // to be written.
        message.tail = std::move(pixels);
        message.tail_size = pixel_bytes;
    }
    return message;
}

std::string EncodeAudio(const std::string& stream_id,
                        uint32_t sample_rate,
                        uint16_t channels,
                        uint64_t time_ms,
                        uint16_t encoded_bytes,
                        const int16_t* samples,
                        size_t count) {
    std::string out;
    // The 16 is the sample rate (4), channels (2), encoded size (2) and time (8). A 5-byte ID with
    // 480 samples makes 1 + 1 + 5 + 16 + 960 = 983 bytes.
    out.reserve(1 + 1 + stream_id.size() + 16 + 2 * count);
    out.push_back(static_cast<char>(kWireAudio));
    PutStreamId(&out, stream_id);
    PutU32(&out, sample_rate);
    PutU16(&out, channels);
    PutU16(&out, encoded_bytes);
    PutU64(&out, time_ms);
    const size_t at = out.size();
    out.resize(at + 2 * count);
    char* to = &out[at];
    for (size_t i = 0; i < count; ++i) {
        // Converted to unsigned first, so the shift works on the plain bit pattern: -2 becomes
        // 0xFFFE and goes out as FE FF.
        const auto sample = static_cast<uint16_t>(samples[i]);
        to[2 * i] = static_cast<char>(sample & 0xFF);
        to[2 * i + 1] = static_cast<char>(sample >> 8);
    }
    return out;
}

bool DecodeVideo(std::string_view message, WireVideo* video) {
    if (message.empty() || !IsVideoType(static_cast<uint8_t>(message[0]))) {
        return false;
    }
    video->base_layer = static_cast<uint8_t>(message[0]) == kWireBaseVideo;
    Reader reader(message, 1);
    video->stream_id = reader.Bytes(reader.Number(1));
    video->width = static_cast<uint32_t>(reader.Number(4));
    video->height = static_cast<uint32_t>(reader.Number(4));
    video->stride = static_cast<uint32_t>(reader.Number(4));
    video->frame_number = static_cast<uint32_t>(reader.Number(4));
    video->time_ms = reader.Number(8);
    video->encoded_bytes = static_cast<uint32_t>(reader.Number(4));
    video->sei = reader.Bytes(reader.Number(4));
    video->pixels_offset = reader.at();
    if (!reader.ok() || video->stream_id.empty()) {
        return false;
    }
    const uint64_t pixel_bytes = static_cast<uint64_t>(video->stride) * video->height;
    // Rows may be padded but not short, and the pixels must fill the rest exactly: width 4, height
    // 2 and stride 16 need 32 bytes left. The last test refuses a frame with only one side zero,
    // which could pass the others with stride 0.
    return video->stride >= static_cast<uint64_t>(video->width) * 4 &&
           reader.left() == pixel_bytes && (video->width == 0) == (video->height == 0);
}

bool DecodeAudio(std::string_view message, WireAudio* audio) {
    if (message.empty() || static_cast<uint8_t>(message[0]) != kWireAudio) {
        return false;
    }
    Reader reader(message, 1);
    audio->stream_id = reader.Bytes(reader.Number(1));
    audio->sample_rate = static_cast<uint32_t>(reader.Number(4));
    audio->channels = static_cast<uint16_t>(reader.Number(2));
    audio->encoded_bytes = static_cast<uint16_t>(reader.Number(2));
    audio->time_ms = reader.Number(8);
    audio->samples_offset = reader.at();
    if (!reader.ok() || audio->stream_id.empty() || audio->channels == 0 || audio->channels > 2 ||
        audio->sample_rate < 8000 || audio->sample_rate > 96000 || reader.left() % 2 != 0) {
        return false;
    }
    // Counts the samples of all channels together: 1920 bytes of stereo are 960 samples, 480 for
    // each channel.
    audio->sample_count = reader.left() / 2;
    return true;
}

}  // namespace strata
}  // namespace kivo
