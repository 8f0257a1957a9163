/*
 * Packs engine events into closures that own their data and queues them for the events lane, where
 * the emit functions pass them to the registered callbacks. Nothing here takes the engine mutex,
 * which is what lets callers post while holding it. Every event goes through the local Post and so
 * through EngineCore's run check, which drops it if its run has ended. PostRoomContent combines
 * several of these events to describe a whole room.
 */
#include "platform/strata_engine/src/event_posts.h"

#include <memory>

#include "platform/strata_engine/src/emit.h"
#include "platform/strata_engine/src/engine_core.h"
#include "platform/strata_engine/src/text.h"

namespace kivo {
namespace strata {
namespace {

void Post(std::function<void()> event, int delay_ms = 0) {
    EngineCore::Get().PostEvent(std::move(event), delay_ms);
}

// Gives callbacks a plain null with a count of 0, because data() of an empty vector may be any
// pointer.
template <typename T>
const T* Data(const std::vector<T>& list) {
    return list.empty() ? nullptr : list.data();
}

}  // namespace

kivo_user MakeUser(const std::string& user_id, const std::string& user_name) {
    kivo_user user;
    CopyField(user.user_id, user_id);
    CopyField(user.user_name, user_name);
    return user;
}

kivo_stream MakeStream(const RemoteStream& stream) {
    kivo_stream out;
    out.user = MakeUser(stream.user_id, stream.user_name);
    CopyField(out.stream_id, stream.stream_id);
    CopyField(out.extra_info, stream.extra_info);
    return out;
}

kivo_room_extra_info MakeExtraInfo(const ExtraInfo& info) {
    // 4.5 KB each: callers keep them in vectors, never on small stacks.
    kivo_room_extra_info out;
    CopyField(out.key, info.key);
    CopyField(out.value, info.value);
    out.update_user = MakeUser(info.user_id, info.user_name);
    out.update_time = info.update_time;
    return out;
}

void PostRoomState(const std::string& room_id,
                   int state,
                   int error_code,
                   const std::string& extended_data,
                   int delay_ms) {
    // Capturing by value copies the strings behind the reference parameters. The c_str() pointers
    // thus point into the closure and hold until the callback returns, but not longer.
    Post(
        [=] {
            emit::room_state_update(room_id.c_str(), static_cast<kivo_room_state>(state),
                                    error_code, extended_data.c_str());
        },
        delay_ms);
}

void PostUsers(const std::string& room_id, int update_type, std::vector<kivo_user> users) {
    // An update that names nobody is not posted, so callers may pass lists without checking them.
    if (users.empty()) {
        return;
    }
    Post([=] {
        emit::room_user_update(room_id.c_str(), static_cast<kivo_update_type>(update_type),
                               Data(users), static_cast<unsigned int>(users.size()));
    });
}

void PostOnlineCount(const std::string& room_id, int count) {
    Post([=] { emit::room_online_user_count_update(room_id.c_str(), count); });
}

void PostStreams(const std::string& room_id, int update_type, std::vector<kivo_stream> streams) {
    if (streams.empty()) {
        return;
    }
    // The list moves to shared storage because a std::function may copy its closure; a copy then
    // shares the list rather than duplicating large structs.
    auto list = std::make_shared<std::vector<kivo_stream>>(std::move(streams));
    Post([=] {
        emit::room_stream_update(room_id.c_str(), static_cast<kivo_update_type>(update_type),
                                 Data(*list), static_cast<unsigned int>(list->size()), "");
    });
}

// Unlike PostStreams this has no early return: an empty list is delivered as null with a count of
// 0.
void PostStreamExtraInfo(const std::string& room_id, std::vector<kivo_stream> streams) {
    auto list = std::make_shared<std::vector<kivo_stream>>(std::move(streams));
    Post([=] {
        emit::room_stream_extra_info_update(room_id.c_str(), Data(*list),
                                            static_cast<unsigned int>(list->size()));
    });
}

void PostExtraInfo(const std::string& room_id, std::vector<kivo_room_extra_info> infos) {
    if (infos.empty()) {
        return;
    }
    auto list = std::make_shared<std::vector<kivo_room_extra_info>>(std::move(infos));
    Post([=] {
        emit::room_extra_info_update(room_id.c_str(), Data(*list),
                                     static_cast<unsigned int>(list->size()));
    });
}

void PostPublisherState(const std::string& stream_id, int state, int error_code, int delay_ms) {
    Post(
        [=] {
            emit::publisher_state_update(stream_id.c_str(),
                                         static_cast<kivo_publisher_state>(state), error_code, "");
        },
        delay_ms);
}

void PostPlayerState(const std::string& stream_id, int state, int error_code) {
    Post([=] {
        emit::player_state_update(stream_id.c_str(), static_cast<kivo_player_state>(state),
                                  error_code, "");
    });
}

void PostCustomCommand(const std::string& room_id,
                       const kivo_user& from,
                       const std::string& command) {
    // `from` is a reference, but the capture copies the whole struct, so the caller's user may go
    // away after the call.
    Post([=] { emit::im_recv_custom_command(room_id.c_str(), from, command.c_str()); });
}

void PostBarrage(const std::string& room_id, const kivo_barrage_message_info& message) {
    // The callback takes a list, so the copied message is passed as a list of one.
    auto copy = std::make_shared<kivo_barrage_message_info>(message);
    Post([=] { emit::im_recv_barrage_message(room_id.c_str(), copy.get(), 1); });
}

void PostBroadcast(const std::string& room_id, const kivo_broadcast_message_info& message) {
    auto copy = std::make_shared<kivo_broadcast_message_info>(message);
    Post([=] { emit::im_recv_broadcast_message(room_id.c_str(), copy.get(), 1); });
}

void PostPlayerSei(const std::string& stream_id, const std::string& data) {
    // The size travels with the pointer because the data is bytes, not text: a zero byte inside it
    // does not end it.
    Post([=] {
        emit::player_recv_sei(stream_id.c_str(),
                              reinterpret_cast<const unsigned char*>(data.data()),
                              static_cast<unsigned int>(data.size()));
    });
}

// Reads `content` completely before it returns, so the caller must keep it unchanged only for the
// length of the call, for example by holding the engine mutex.
void PostRoomContent(const std::string& room_id, const RoomContent& content) {
    std::vector<kivo_user> users;
    for (const auto& member : content.members) {
        users.push_back(MakeUser(member.first, member.second));
    }
    std::vector<kivo_stream> streams;
    for (const auto& stream : content.streams) {
        streams.push_back(MakeStream(stream.second));
    }
    std::vector<kivo_room_extra_info> infos;
    for (const auto& info : content.extra_info) {
        infos.push_back(MakeExtraInfo(info));
    }
    PostUsers(room_id, KIVO_UPDATE_TYPE_ADD, std::move(users));
    // `members` leaves out the user who joins, hence the 1: two members give a count of 3. In an
    // empty room this is the only event posted, with a count of 1.
    PostOnlineCount(room_id, static_cast<int>(content.members.size()) + 1);
    // Streams are posted after the users, so a receiver already knows the members when their
    // streams are announced.
    PostStreams(room_id, KIVO_UPDATE_TYPE_ADD, std::move(streams));
    PostExtraInfo(room_id, std::move(infos));
}

}  // namespace strata
}  // namespace kivo
