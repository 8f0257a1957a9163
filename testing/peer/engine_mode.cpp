/*
 * Turns text commands into engine calls, and engine callbacks into "event" lines on standard
 * output. The callbacks are registered on construction, before a command can start the engine, and
 * Register then fills the command table. Decoded frames and player audio are not printed: they go
 * into the mode's StreamStats, which "report" reads on demand. A command's reply carries the
 * immediate result of its call, while later state changes arrive as events, so a reader must
 * expect the two interleaved.
 */
#include "testing/peer/engine_mode.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/strata_engine/kivo_strata_engine.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "testing/peer/whiteboard_commands.h"

namespace kivo {
namespace peer {
namespace {

// Requested for player audio in Init. The measurements use the rate that comes with the samples,
// not this constant.
constexpr int kAudioRate = 48000;

// Null and empty both print as "-", so that a missing field still takes up its place in a line
// split at spaces.
std::string Shown(const char* text) {
    return text && *text ? text : "-";
}

// The lambdas capture nothing, as they must convert to plain C function pointers. The ones that
// measure media get `mode` back through the context pointer, so it has to stay alive for as long
// as they can be called.
void RegisterEvents(EngineMode* mode) {
    kivo_register_room_state_update_callback(
        [](const char* room_id, kivo_room_state state, int error_code, const char* extended,
           void*) {
            Emit("event room_state " + Shown(room_id) + " " + std::to_string(state) + " " +
                 std::to_string(error_code) + " " + Shown(extended));
        },
        nullptr);
    kivo_register_room_user_update_callback(
        [](const char* room_id, kivo_update_type type, const kivo_user* users, unsigned int count,
           void*) {
            // One line per user, so an update that brings two users prints two "add" lines. Type 0
            // is an addition and any other value prints as a removal. A null list prints nothing,
            // whatever the count says.
            for (unsigned int i = 0; users && i < count; ++i) {
                Emit("event user " + Shown(room_id) + (type == 0 ? " add " : " remove ") +
                     Shown(users[i].user_id) + " " + Shown(users[i].user_name));
            }
        },
        nullptr);
    kivo_register_room_stream_update_callback(
        [](const char* room_id, kivo_update_type type, const kivo_stream* streams,
           unsigned int count, const char*, void*) {
            for (unsigned int i = 0; streams && i < count; ++i) {
                Emit("event stream " + Shown(room_id) + (type == 0 ? " add " : " remove ") +
                     Shown(streams[i].stream_id) + " " + Shown(streams[i].user.user_id));
            }
        },
        nullptr);
    kivo_register_im_recv_custom_command_callback(
        [](const char* room_id, kivo_user from, const char* command, void*) {
            // The text goes last because it may hold spaces: a reader takes the room and the
            // sender first and the remainder as the command.
            Emit("event command " + Shown(room_id) + " " + Shown(from.user_id) + " " +
                 Shown(command));
        },
        nullptr);
    kivo_register_player_recv_sei_callback(
        [](const char* stream_id, const unsigned char* data, unsigned int length, void*) {
            // The payload comes with a length and not as a C string, so the string is built from
            // both; Sei sends its text without a terminator.
            Emit("event sei " + Shown(stream_id) + " " +
                 std::string(reinterpret_cast<const char*>(data), length));
        },
        nullptr);
    kivo_register_publisher_state_update_callback(
        [](const char* stream_id, kivo_publisher_state state, int error_code, const char*, void*) {
            Emit("event publish " + Shown(stream_id) + " " + std::to_string(state) + " " +
                 std::to_string(error_code));
        },
        nullptr);
    kivo_register_player_state_update_callback(
        [](const char* stream_id, kivo_player_state state, int error_code, const char*, void*) {
            Emit("event play " + Shown(stream_id) + " " + std::to_string(state) + " " +
                 std::to_string(error_code));
        },
        nullptr);
    kivo_register_engine_uninit_callback([](void*) { Emit("event engine_uninit"); }, nullptr);
    kivo_register_custom_video_render_remote_frame_data_callback(
        [](unsigned char** data, unsigned int*, kivo_video_frame_param param, const char* stream_id,
           void* context) {
            // Only the first plane is measured. Its stride goes along because a row in memory may
            // be longer than its visible pixels.
            static_cast<EngineMode*>(context)->stats().OnFrame(
                Shown(stream_id), data[0], param.width, param.height, param.strides[0]);
        },
        mode);
    // The own preview as the application paints it: from the local capture.
    kivo_register_custom_video_render_captured_frame_data_callback(
        [](unsigned char** data, unsigned int*, kivo_video_frame_param param, kivo_video_flip_mode,
           kivo_publish_channel channel, void* context) {
            // Other channels are left out, since their frames would mix with the main channel's
            // under the one name "preview".
            if (channel == KIVO_PUBLISH_CHANNEL_MAIN) {
                static_cast<EngineMode*>(context)->stats().OnFrame(
                    "preview", data[0], param.width, param.height, param.strides[0]);
            }
        },
        mode);
    kivo_register_player_audio_data_callback(
        [](const unsigned char* data, unsigned int length, kivo_audio_frame_param param,
           const char* stream_id, void* context) {
            // The length is in bytes and the samples are 16-bit: 1920 bytes make 960 samples, 20
            // ms of mono at 48 kHz. Copying them avoids reading shorts through a byte pointer that
            // may not be aligned for them.
            std::vector<short> samples(length / 2);
            std::memcpy(samples.data(), data, length);
            static_cast<EngineMode*>(context)->stats().OnAudio(Shown(stream_id), samples.data(),
                                                               samples.size(), param.sample_rate);
        },
        mode);
}

// For calls where 0 means success. The code goes into the reply either way: a login that returns 5
// is answered "error login 5", one that returns 0 "ok login 0".
bool Result(int code, std::string* reply) {
    *reply = std::to_string(code);
    return code == 0;
}

// The optional fourth word changes only the room's retry time: "init 7 sig 30" yields
// "av_retry_time=110;room_retry_time=30", and without it both are 110. The configuration is handed
// over before the engine is initialised.
bool Init(const CommandLine& command, std::string* reply) {
    kivo_engine_config config{};
    snprintf(config.advanced_config, sizeof(config.advanced_config),
             "av_retry_time=110;room_retry_time=%s", command.Word(3, "110").c_str());
    kivo_strata_set_engine_config(config);
    const int result = kivo_strata_engine_init(
        static_cast<unsigned int>(std::strtoul(command.Word(1).c_str(), nullptr, 10)),
        command.Word(2).c_str(), true, KIVO_SCENARIO_COMMUNICATION);
    // Without these two switches the frame and audio callbacks registered earlier are not asked
    // for, and "report" would have nothing to measure. They follow a successful init only.
    if (result == 0) {
        kivo_strata_enable_custom_video_render(true, nullptr);
        kivo_strata_enable_audio_data_callback(true, KIVO_AUDIO_DATA_CALLBACK_BIT_PLAYER,
                                               kivo_audio_frame_param{kAudioRate, 1});
    }
    return Result(result, reply);
}

// The user name is everything from the fourth word on, so it may contain spaces. snprintf cuts an
// ID or name that is too long for its fixed field and still terminates it.
bool Login(const CommandLine& command, std::string* reply) {
    kivo_user user{};
    snprintf(user.user_id, sizeof(user.user_id), "%s", command.Word(2).c_str());
    snprintf(user.user_name, sizeof(user.user_name), "%s", command.Rest(3).c_str());
    return Result(kivo_strata_login_room(command.Word(1).c_str(), user, nullptr), reply);
}

// Size and rate count only when width, height and fps are all given: "publish s1 640 360 15" sets
// 640 x 360 at 15 fps and 1500 kbps, while "publish s1 640" leaves the configuration alone. It is
// set before publishing starts, and a refused one means that nothing is published.
bool Publish(const CommandLine& command, std::string* reply) {
    if (command.words.size() >= 5) {
        const int width = std::atoi(command.Word(2).c_str());
        const int height = std::atoi(command.Word(3).c_str());
        const int fps = std::atoi(command.Word(4).c_str());
        const int kbps = command.words.size() >= 6 ? std::atoi(command.Word(5).c_str()) : 1500;
        kivo_video_config config{width, height, width, height, fps, kbps, 0};
        if (kivo_strata_set_video_config(config, KIVO_PUBLISH_CHANNEL_MAIN) != 0) {
            *reply = "bad video config";
            return false;
        }
    }
    return Result(
        kivo_strata_start_publishing_stream(command.Word(1).c_str(), KIVO_PUBLISH_CHANNEL_MAIN),
        reply);
}

// For "*" the recipient count is 0, so the filled-in `to` is not counted as a recipient. Success
// here is a positive sequence number, not 0, which is why Result is not used.
bool Command(const CommandLine& command, std::string* reply) {
    kivo_user to{};
    const std::string target = command.Word(2);
    snprintf(to.user_id, sizeof(to.user_id), "%s", target.c_str());
    const int seq = kivo_strata_send_custom_command(
        command.Word(1).c_str(), command.Rest(3).c_str(), &to, target == "*" ? 0 : 1);
    *reply = std::to_string(seq);
    return seq > 0;
}

bool Sei(const CommandLine& command, std::string* reply) {
    const std::string text = command.Rest(1);
    return Result(
        kivo_strata_send_sei(reinterpret_cast<const unsigned char*>(text.data()),
                             static_cast<unsigned int>(text.size()), KIVO_PUBLISH_CHANNEL_MAIN),
        reply);
}

}  // namespace

EngineMode::EngineMode() {
    RegisterEvents(this);
    RegisterWhiteboardEvents();
}

// The minimum word counts include the command's own name: "login" needs 4, for itself, the room,
// the user ID and the name. Handlers may rely on those words being there, and optional ones are
// checked in the handler.
void EngineMode::Register(CommandTable* table) {
    table->Add("init", 3, Init);
    table->Add("relay", 2, [](const CommandLine& command, std::string*) {
        const std::string address = command.Word(1);
        // Commands are split at white space, so an empty address cannot be typed; "-" stands for
        // it.
        kivo_strata_fake_set_relay(address == "-" ? "" : address.c_str());
        return true;
    });
    table->Add("login", 4, Login);
    table->Add("logout", 2, [](const CommandLine& command, std::string* reply) {
        return Result(kivo_strata_logout_room(command.Word(1).c_str()), reply);
    });
    table->Add("publish", 2, Publish);
    table->Add("unpublish", 1, [](const CommandLine&, std::string* reply) {
        return Result(kivo_strata_stop_publishing_stream(KIVO_PUBLISH_CHANNEL_MAIN), reply);
    });
    table->Add("play", 2, [](const CommandLine& command, std::string* reply) {
        return Result(kivo_strata_start_playing_stream(command.Word(1).c_str(), nullptr), reply);
    });
    // "layer S 1" plays stream S from its base layer, "layer S 0" in full.
    table->Add("layer", 3, [](const CommandLine& command, std::string* reply) {
        kivo_player_config config{};
        // atoi gives 0 for a word that is not a number, which selects the full stream.
        config.video_layer = static_cast<kivo_player_video_layer>(std::atoi(command.Word(2).c_str()));
        return Result(
            kivo_strata_start_playing_stream_with_config(command.Word(1).c_str(), nullptr, config),
            reply);
    });
    table->Add("stop", 2, [](const CommandLine& command, std::string* reply) {
        return Result(kivo_strata_stop_playing_stream(command.Word(1).c_str()), reply);
    });
    table->Add("command", 4, Command);
    table->Add("sei", 2, Sei);
    table->Add("mute_mic", 2, [](const CommandLine& command, std::string* reply) {
        // Only "1" mutes; any other word, not just "0", unmutes. "camera" reads its argument the
        // same way.
        return Result(kivo_strata_mute_microphone(command.Word(1) == "1"), reply);
    });
    table->Add("camera", 2, [](const CommandLine& command, std::string* reply) {
        return Result(kivo_strata_enable_camera(command.Word(1) == "1", KIVO_PUBLISH_CHANNEL_MAIN),
                      reply);
    });
    // Captures `this` for the statistics, so the table must not run it once the mode is gone. The
    // stream ID is repeated in the reply to tell reports apart.
    table->Add("report", 2, [this](const CommandLine& command, std::string* reply) {
        *reply = command.Word(1) + " " + stats_.Report(command.Word(1));
        return true;
    });
    table->Add("uninit", 1, [](const CommandLine&, std::string* reply) {
        // The call is asynchronous: its reply gives the result of the request, and the end itself
        // shows as "event engine_uninit".
        return Result(kivo_strata_engine_uninit_async(), reply);
    });
    RegisterWhiteboardCommands(table);
}

void EngineMode::Shutdown() {
    kivo_strata_engine_uninit_async();
    kivo_strata_fake_reset();  // joins the engine's threads before the process ends
}

}  // namespace peer
}  // namespace kivo
