// KivoStrataConvert: the wrapper's records (kivo_strata_define.h) to the
// engine library's fixed-layout records and back. O2I* go to the library,
// I2O* come from it. Static functions without state; any thread.
//
// Texts to the library: the field is zeroed, then the text is copied; a text
// that does not fit with its terminating zero is cut at a UTF-8 character
// boundary so that the field always stays terminated (the library reads a
// text up to its zero byte). Texts from the library are read up to their
// first zero byte and never past the field. A null library text is empty.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "engine/kivo_strata_define.h"
#include "platform/strata_engine/kivo_strata_engine.h"

namespace KIVO {
namespace STRATA {

// A recording's path of this many bytes or more is refused: the library's
// field holds no more than 511 bytes of path.
constexpr size_t kDataRecordPathLimit = 512;

namespace text {

// Copies at most width - 1 bytes of `source` into `field`, zero-filled, never
// splitting a UTF-8 character.
inline void copyTo(char* field, size_t width, const std::string& source) {
    // Clearing the full width first means the later memcpy needs no terminator of its own, and
    // bytes after a short text hold no leftovers. With a width of 0 this writes nothing.
    std::memset(field, 0, width);
    // size_t is unsigned, so width - 1 would wrap to a huge number for width 0 and the copy would
    // run past the field.
    if (width == 0)
        return;
    // One byte is kept back for the terminating zero: a width of 4 allows at most 3 bytes of text.
    size_t length = source.size() < width - 1 ? source.size() : width - 1;
    // Only a text that was cut needs the search for a character boundary. The test also keeps
    // source[length] inside the string.
    if (length < source.size()) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so the loop steps back while the first
        // byte left out is one. Example with width 4 and "ab€", which is 61 62 E2 82 AC: length
        // starts at 3, source[3] is 82, so it becomes 2; source[2] is E2, a lead byte, so "ab" is
        // copied. A text of nothing but continuation bytes ends up empty.
        while (length > 0 && (static_cast<unsigned char>(source[length]) & 0xC0) == 0x80)
            --length;
    }
    // Copies by length, not up to a zero, so a zero byte inside the source is copied too and ends
    // the text early for a reader that stops there.
    std::memcpy(field, source.data(), length);
}

// Takes the width from the array type, so a caller can't pass a wrong one. It accepts real arrays
// only; a pointer needs the overload above with its explicit width.
template <size_t N>
inline void copyTo(char (&field)[N], const std::string& source) {
    // Three arguments select the overload with a width, so this does not call itself.
    copyTo(field, N, source);
}

// The counterpart of copyTo for arrays inside a library record. N comes from the field's type and
// bounds the scan.
template <size_t N>
inline std::string readFrom(const char (&field)[N]) {
    size_t length = 0;
    // The bound is tested before the byte is read. A field without a zero byte, such as 'a' 'b'
    // 'c' 'd' with N of 4, stops at length 4 and gives all four characters.
    while (length < N && field[length] != '\0')
        ++length;
    // The length is passed explicitly because the one-argument constructor would look for a zero
    // that a full field may not have.
    return std::string(field, length);
}

// For texts that arrive as a pointer and have no known width, so a non-null source must end with a
// zero byte. The null test comes first because std::string must not be built from a null pointer.
inline std::string fromLibrary(const char* source) {
    return source ? std::string(source) : std::string();
}

}  // namespace text

// Each function fills a local record field by field and returns it by value, so a result shares no
// text storage with its argument. Pointers and addresses are the exception: they are carried over
// as they are, and what they point to is neither copied nor owned. Numbers and enumeration values
// pass without a range check, so any checking belongs to the caller. A field added to a record has
// to be added here in every direction that exists for it.
class KivoStrataConvert {
  public:
    // ---- wrapper to library ----

    static kivo_user O2IUser(const KivoUser& user) {
        // The record starts uninitialised; copyTo clears both text fields over their full width,
        // so no separate memset is used.
        kivo_user out;
        text::copyTo(out.user_id, user.userID);
        text::copyTo(out.user_name, user.userName);
        return out;
    }

    static kivo_room_config O2IRoomConfig(const KivoRoomConfig& config) {
        kivo_room_config out;
        // Clears what the assignments below don't write, padding included. It has to stay ahead of
        // them, or it would wipe their values.
        std::memset(&out, 0, sizeof(out));
        out.max_member_count = config.maxMemberCount;
        // The library's flags are numbers, so a bool is written as exactly 1 or 0, which flag()
        // reads back the same way.
        out.is_user_status_notify = config.isUserStatusNotify ? 1 : 0;
        text::copyTo(out.token, config.token);
        return out;
    }

    // I2OVideoConfig is the inverse and must be kept in step. A default KivoVideoConfig arrives as
    // 640 x 360 for both capture and encode, 15 fps, 600 kbps and codec 0.
    static kivo_video_config O2IVideoConfig(const KivoVideoConfig& config) {
        kivo_video_config out;
        out.capture_width = config.captureWidth;
        out.capture_height = config.captureHeight;
        out.encode_width = config.encodeWidth;
        out.encode_height = config.encodeHeight;
        out.fps = config.fps;
        out.bitrate = config.bitrate;
        out.codec_id = config.codecID;
        return out;
    }

    // I2OAudioConfig is the inverse. The bitrate stays in kbps.
    static kivo_audio_config O2IAudioConfig(const KivoAudioConfig& config) {
        kivo_audio_config out;
        out.bitrate = config.bitrate;
        out.channel = config.channel;
        out.codec_id = config.codecID;
        return out;
    }

    // The two texts are cut independently, each at the width of its own field.
    static kivo_cdn_config O2ICDNConfig(const KivoCDNConfig& config) {
        kivo_cdn_config out;
        text::copyTo(out.url, config.url);
        text::copyTo(out.auth_param, config.authParam);
        return out;
    }

    // The wrapper describes the place by position and size, the library by its four edges, so the
    // size is added to the position.
    static kivo_watermark O2IWatermark(const KivoWatermark& watermark) {
        kivo_watermark out;
        text::copyTo(out.image_url, watermark.imageURL);
        out.left = watermark.layout.x;
        out.top = watermark.layout.y;
        // With x 10 and width 100, left is 10 and right is 110. A width of 0 gives right equal to
        // left.
        out.right = addWrapping(watermark.layout.x, watermark.layout.width);
        out.bottom = addWrapping(watermark.layout.y, watermark.layout.height);
        return out;
    }

    // The cast relies on both enumerations using the same numbers.
    static kivo_sei_config O2SEIConfig(const KivoSEIConfig& config) {
        kivo_sei_config out;
        out.type = static_cast<kivo_sei_type>(config.type);
        return out;
    }

    // Only the address of the view is handed over; its lifetime stays the caller's concern.
    static kivo_canvas O2ICanvas(const KivoCanvas& canvas) {
        kivo_canvas out;
        out.view = canvas.view;
        out.view_mode = static_cast<kivo_view_mode>(canvas.viewMode);
        out.background_color = canvas.backgroundColor;
        return out;
    }

    // Converts one input of a mixer task; a list is converted by calling this for each element.
    static kivo_mixer_input O2IMixerInput(const KivoMixerInput& input) {
        kivo_mixer_input out;
        std::memset(&out, 0, sizeof(out));
        text::copyTo(out.stream_id, input.streamID);
        out.content_type = static_cast<kivo_mixer_input_content_type>(input.contentType);
        out.left = input.layout.x;
        out.top = input.layout.y;
        // Same change from size to edge as in O2IWatermark: y 20 with height 50 gives bottom 70.
        out.right = addWrapping(input.layout.x, input.layout.width);
        out.bottom = addWrapping(input.layout.y, input.layout.height);
        out.sound_level_id = input.soundLevelID;
        out.is_audio_focus = input.isAudioFocus ? 1 : 0;
        return out;
    }

    static kivo_mixer_output O2IMixerOutput(const KivoMixerOutput& output) {
        kivo_mixer_output out;
        text::copyTo(out.target, output.target);
        return out;
    }

    // Differs from O2IAudioConfig by the mix mode, which has its own field in the mixer's record.
    static kivo_mixer_audio_config O2IMixerAudioConfig(const KivoMixerAudioConfig& config) {
        kivo_mixer_audio_config out;
        out.bitrate = config.bitrate;
        out.channel = config.channel;
        out.codec_id = config.codecID;
        out.mix_mode = config.mixMode;
        return out;
    }

    static kivo_mixer_video_config O2IMixerVideoConfig(const KivoMixerVideoConfig& config) {
        kivo_mixer_video_config out;
        out.width = config.width;
        out.height = config.height;
        out.fps = config.fps;
        out.bitrate = config.bitrate;
        return out;
    }

    // The path is cut below kDataRecordPathLimit; the engine refuses longer
    // paths before converting.
    static kivo_data_record_config O2IDataRecordConfig(const KivoDataRecordConfig& config) {
        kivo_data_record_config out;
        std::memset(&out, 0, sizeof(out));
        // Passes the limit explicitly instead of letting the array's width decide. The field must
        // therefore be at least 512 bytes wide. A path of 511 bytes fits whole with its zero; one
        // of 512 would lose its end.
        text::copyTo(out.file_path, kDataRecordPathLimit, config.filePath);
        out.record_type = static_cast<kivo_data_record_type>(config.recordType);
        return out;
    }

    static kivo_video_frame_param O2IVideoFrameParam(const KivoVideoFrameParam& param) {
        kivo_video_frame_param out;
        out.format = static_cast<kivo_video_frame_format>(param.format);
        // All four strides are copied whatever the format is; entries the caller left alone are 0.
        for (int i = 0; i < 4; ++i)
            out.strides[i] = param.strides[i];
        out.width = param.width;
        out.height = param.height;
        out.rotation = param.rotation;
        return out;
    }

    static kivo_video_encoded_frame_param O2IVideoEncodedFrameParam(
        const KivoVideoEncodedFrameParam& param) {
        kivo_video_encoded_frame_param out;
        std::memset(&out, 0, sizeof(out));
        out.codec_id = static_cast<kivo_video_codec_id>(param.codecID);
        out.is_key_frame = param.isKeyFrame ? 1 : 0;
        out.width = param.width;
        out.height = param.height;
        out.rotation = param.rotation;
        // The address travels as an integer and the bytes behind it are not copied, so they must
        // stay readable for as long as the receiver uses them.
        out.sei_data_address = param.seiDataAddress;
        out.sei_data_length = param.seiDataLength;
        return out;
    }

    static kivo_custom_audio_process_config O2ICustomAudioProcessConfig(
        const KivoCustomAudioProcessConfig& config) {
        kivo_custom_audio_process_config out;
        out.sample_rate = config.sampleRate;
        out.channel = config.channel;
        out.samples = config.samples;
        return out;
    }

    static kivo_audio_frame_param O2IAudioFrameParam(const KivoAudioFrameParam& param) {
        kivo_audio_frame_param out;
        out.sample_rate = param.sampleRate;
        out.channel = param.channel;
        return out;
    }

    // ---- library to wrapper ----

    static KivoUser I2OUser(const kivo_user& user) {
        // Both readFrom results are temporaries, which the KivoUser constructor moves into place.
        return KivoUser(text::readFrom(user.user_id), text::readFrom(user.user_name));
    }

    // Copies the texts out of the library's record, so the result stays usable after that record
    // is gone.
    static KivoStream I2OStream(const kivo_stream& stream) {
        KivoStream out;
        out.user = I2OUser(stream.user);
        out.streamID = text::readFrom(stream.stream_id);
        out.extraInfo = text::readFrom(stream.extra_info);
        return out;
    }

    static KivoRoomExtraInfo I2ORoomExtraInfo(const kivo_room_extra_info& info) {
        KivoRoomExtraInfo out;
        out.key = text::readFrom(info.key);
        out.value = text::readFrom(info.value);
        out.updateUser = I2OUser(info.update_user);
        // Copied as it stands, with no change of unit or time zone.
        out.updateTime = info.update_time;
        return out;
    }

    static KivoDeviceInfo I2ODeviceInfo(const kivo_device_info& info) {
        KivoDeviceInfo out;
        out.deviceID = text::readFrom(info.device_id);
        out.deviceName = text::readFrom(info.device_name);
        return out;
    }

    static KivoPublishStreamQuality I2OPushlishQuality(const kivo_publish_stream_quality& q) {
        KivoPublishStreamQuality out;
        out.videoCaptureFPS = q.video_capture_fps;
        out.videoEncodeFPS = q.video_encode_fps;
        out.videoSendFPS = q.video_send_fps;
        out.videoKBPS = q.video_kbps;
        out.audioCaptureFPS = q.audio_capture_fps;
        out.audioSendFPS = q.audio_send_fps;
        out.audioKBPS = q.audio_kbps;
        out.rtt = q.rtt;
        out.packetLostRate = q.packet_lost_rate;
        out.level = q.level;
        // flag() looks at bit 0 only: 1 and 3 give true, 0 and 2 give false.
        out.isHardwareEncode = flag(q.is_hardware_encode);
        out.videoCodecID = q.video_codec_id;
        out.totalSendBytes = q.total_send_bytes;
        out.audioSendBytes = q.audio_send_bytes;
        out.videoSendBytes = q.video_send_bytes;
        return out;
    }

    // Follows the same pattern as I2OPushlishQuality, including flag() for the hardware field. A
    // measurement left out here would silently stay at its default of 0.
    static KivoPlayStreamQuality I2OPlayQuality(const kivo_play_stream_quality& q) {
        KivoPlayStreamQuality out;
        out.videoRecvFPS = q.video_recv_fps;
        out.videoDejitterFPS = q.video_dejitter_fps;
        out.videoDecodeFPS = q.video_decode_fps;
        out.videoRenderFPS = q.video_render_fps;
        out.videoKBPS = q.video_kbps;
        out.videoBreakRate = q.video_break_rate;
        out.audioRecvFPS = q.audio_recv_fps;
        out.audioDejitterFPS = q.audio_dejitter_fps;
        out.audioDecodeFPS = q.audio_decode_fps;
        out.audioRenderFPS = q.audio_render_fps;
        out.audioKBPS = q.audio_kbps;
        out.audioBreakRate = q.audio_break_rate;
        out.rtt = q.rtt;
        out.packetLostRate = q.packet_lost_rate;
        out.peerToPeerDelay = q.peer_to_peer_delay;
        out.peerToPeerPacketLostRate = q.peer_to_peer_packet_lost_rate;
        out.level = q.level;
        out.delay = q.delay;
        out.avTimestampDiff = q.av_timestamp_diff;
        out.isHardwareDecode = flag(q.is_hardware_decode);
        out.videoCodecID = q.video_codec_id;
        out.totalRecvBytes = q.total_recv_bytes;
        out.audioRecvBytes = q.audio_recv_bytes;
        out.videoRecvBytes = q.video_recv_bytes;
        return out;
    }

    static KivoPerformanceStatus I2OPerformanceStatus(const kivo_performance_status& status) {
        KivoPerformanceStatus out;
        out.cpuUsageApp = status.cpu_usage_app;
        out.cpuUsageSystem = status.cpu_usage_system;
        out.memoryUsageApp = status.memory_usage_app;
        out.memoryUsageSystem = status.memory_usage_system;
        out.memoryUsedApp = status.memory_used_app;
        return out;
    }

    static KivoVideoConfig I2OVideoConfig(const kivo_video_config& config) {
        // The preset only serves to construct the object; all seven fields are overwritten below,
        // so no preset value survives.
        KivoVideoConfig out(KivoVideoPreset360P);
        out.captureWidth = config.capture_width;
        out.captureHeight = config.capture_height;
        out.encodeWidth = config.encode_width;
        out.encodeHeight = config.encode_height;
        out.fps = config.fps;
        out.bitrate = config.bitrate;
        out.codecID = config.codec_id;
        return out;
    }

    static KivoAudioConfig I2OAudioConfig(const kivo_audio_config& config) {
        // As in I2OVideoConfig, the preset's three values are replaced by the library's.
        KivoAudioConfig out(KivoAudioPresetStandardQuality);
        out.bitrate = config.bitrate;
        out.channel = config.channel;
        out.codecID = config.codec_id;
        return out;
    }

    static KivoDataRecordConfig I2ODataRecordConfig(const kivo_data_record_config& config) {
        KivoDataRecordConfig out;
        // Reads up to the field's own width, not kDataRecordPathLimit.
        out.filePath = text::readFrom(config.file_path);
        out.recordType = static_cast<KivoDataRecordType>(config.record_type);
        return out;
    }

    static KivoVideoFrameParam I2OVideoFrameParam(const kivo_video_frame_param& param) {
        KivoVideoFrameParam out;
        out.format = static_cast<KivoVideoFrameFormat>(param.format);
        for (int i = 0; i < 4; ++i)
            out.strides[i] = param.strides[i];
        out.width = param.width;
        out.height = param.height;
        out.rotation = param.rotation;
        return out;
    }

    // The inverse of O2IVideoEncodedFrameParam. The SEI address again refers to memory this record
    // doesn't own.
    static KivoVideoEncodedFrameParam I2OVideoEncodedFrameParam(
        const kivo_video_encoded_frame_param& param) {
        KivoVideoEncodedFrameParam out;
        out.codecID = static_cast<KivoVideoCodecID>(param.codec_id);
        out.isKeyFrame = flag(param.is_key_frame);
        out.width = param.width;
        out.height = param.height;
        out.rotation = param.rotation;
        out.seiDataAddress = param.sei_data_address;
        out.seiDataLength = param.sei_data_length;
        return out;
    }

    static KivoAudioFrameParam I2OAudioFrameParam(const kivo_audio_frame_param& param) {
        KivoAudioFrameParam out;
        out.sampleRate = param.sample_rate;
        // Replaces the record's default of 1 channel, even when the library sends 0.
        out.channel = param.channel;
        return out;
    }

  private:
    // Only the lowest bit of a library flag byte counts.
    static bool flag(unsigned char value) { return (value & 1u) != 0; }
    // 32-bit arithmetic that wraps instead of overflowing.
    static int addWrapping(int a, int b) {
        // Signed overflow is undefined in C++, while unsigned addition wraps modulo 2^32. For
        // example, 2147483647 + 1 becomes 0x80000000 and converts back to -2147483648. Ordinary
        // values, negative ones included, give the normal sum.
        return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
    }
};

}  // namespace STRATA
}  // namespace KIVO
