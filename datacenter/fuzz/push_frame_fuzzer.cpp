// libFuzzer target of the push channel's frame decoder and the messages its
// frames carry. The first byte sets the size of the chunks the rest arrives
// in. The decoder never reports more bytes than it was given (frames and
// kept tail add up to the stream), cuts the same frames out of a stream
// however it arrives, and tells of a stream error once, with nothing after
// it from that chunk. Each frame body is read as the message of its command,
// as the push client reads it; a message that parses writes back to bytes
// that parse to the same message, and the pushed messages become JSON that
// reads back to the texts they carried. The push channel's connection hands
// each frame to the handlers of its command and tells of a stream error once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "datacenter/kernel/modules/push/halla_package_coder.h"
#include "datacenter/kernel/modules/push/halla_tcp_center.h"
#include "datacenter/kernel/modules/push/push_message_json.h"
#include "datacenter/kernel/modules/push/push_settings.h"
#include "service.access.general.pb.h"
#include "service.access.message.pb.h"

namespace {

// A small cap, so a frame at the cap is within reach of the fuzzer.
constexpr uint32_t kMaxBody = 4096;

struct Frame {
    int error;
    unsigned cmd;
    std::string body;
    bool operator==(const Frame& other) const {
        return error == other.error && cmd == other.cmd && body == other.body;
    }
};

// Feeds `stream` in chunks of `chunk` bytes; stops after the first error.
std::vector<Frame> Decode(const std::string& stream, size_t chunk) {
    KIVO::HallaPackageCoder coder(nullptr, kMaxBody);
    std::vector<Frame> frames;
    size_t given = 0;
    size_t framed = 0;
    for (size_t at = 0; at < stream.size(); at += chunk) {
        const std::string slice = stream.substr(at, chunk);
        given += slice.size();
        bool error = false;
        coder.UnPack(slice, [&](int code, unsigned cmd, const std::string& body) {
            if (error || (code != 0 && code != -1) || cmd > 0xFFFF || body.size() > kMaxBody)
                std::abort();
            error = code != 0;
            frames.push_back({code, cmd, body});
            framed += code == 0 ? KIVO::HallaPackageCoder::kHeaderSize + body.size() : 0;
        });
        if (error) {
            if (coder.BufferedBytes() != 0)
                std::abort();
            return frames;
        }
        if (framed + coder.BufferedBytes() != given)
            std::abort();
    }
    return frames;
}

template <typename Message>
bool ParsesBack(const std::string& body, Message& message) {
    if (!message.ParseFromString(body))
        return false;
    const std::string written = message.SerializeAsString();
    Message again;
    if (!again.ParseFromString(written) || again.SerializeAsString() != written)
        std::abort();
    return true;
}

std::string Member(const rapidjson::Value& item, const char* name) {
    const auto it = item.FindMember(name);
    if (it == item.MemberEnd() || !it->value.IsString())
        std::abort();
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

// The JSON the host application is handed for `messages`.
void CheckMessageJson(const std::vector<const protocol::PushMessage*>& messages) {
    rapidjson::Document document(rapidjson::kArrayType);
    for (const protocol::PushMessage* message : messages)
        KIVO::AddMessage(*message, document, document.GetAllocator());
    const std::string text = KIVO::PushJsonText(document);
    rapidjson::Document read;
    read.Parse(text.data(), text.size());
    if (read.HasParseError() || !read.IsArray() || read.Size() != messages.size())
        std::abort();
    for (rapidjson::SizeType i = 0; i < read.Size(); ++i) {
        const protocol::PushMessage& message = *messages[i];
        const rapidjson::Value& item = read[i];
        if (!item.IsObject() || Member(item, "message_id") != message.messageid() ||
            Member(item, "title") != message.title() ||
            Member(item, "author") != message.author() ||
            Member(item, "content") != message.content() || !item["content_type"].IsUint() ||
            item["content_type"].GetUint() != message.contenttype() ||
            !item["create_time"].IsUint64() ||
            item["create_time"].GetUint64() != message.createtime())
            std::abort();
    }
}

// The connection's receive step over the whole stream: the same frames, in
// order, to the handlers of their commands, and the stream-error hook once
// when the decoder found an error.
void CheckConnection(const std::string& stream, const std::vector<Frame>& whole) {
    KIVO::HallaTcpCenter center(nullptr, [] {
        KIVO::PushSettings settings;
        settings.max_body_length = kMaxBody;
        return settings;
    }());
    const std::set<unsigned> handled = {protocol::HEART_BEAT,         protocol::PING_PONG,
                                        protocol::ACCESS_LOGIN,       protocol::ACCESS_PUSH_MESSAGE,
                                        protocol::ACCESS_GET_MESSAGE, protocol::ACCESS_LOGOUT};
    std::vector<Frame> handed;
    int errors = 0;
    center.SetStreamErrorHook([&] { ++errors; });
    for (unsigned cmd : handled) {
        center.RegisterHandler(cmd, [&handed, cmd](const std::string& body) {
            handed.push_back({0, cmd, body});
        });
    }
    center.OnRecive(stream);
    std::vector<Frame> expected;
    bool failed = false;
    for (const Frame& frame : whole) {
        failed = failed || frame.error != 0;
        if (frame.error == 0 && handled.count(frame.cmd) != 0)
            expected.push_back(frame);
    }
    if (handed != expected || errors != (failed ? 1 : 0))
        std::abort();
}

void ReadBody(unsigned cmd, const std::string& body) {
    switch (cmd) {
        case protocol::ACCESS_LOGIN:
        case protocol::ACCESS_LOGOUT: {
            protocol::LoginResp reply;
            ParsesBack(body, reply);
            break;
        }
        case protocol::HEART_BEAT: {
            protocol::HeartBeatResp reply;
            ParsesBack(body, reply);
            break;
        }
        case protocol::ACCESS_GET_MESSAGE: {
            protocol::GetMessageResp reply;
            if (ParsesBack(body, reply)) {
                std::vector<const protocol::PushMessage*> messages;
                for (const protocol::PushMessage& message : reply.msgs())
                    messages.push_back(&message);
                CheckMessageJson(messages);
            }
            break;
        }
        case protocol::ACCESS_PUSH_MESSAGE: {
            protocol::PushMessage message;
            if (ParsesBack(body, message))
                CheckMessageJson({&message});
            break;
        }
        default:
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const size_t chunk = 1 + data[0] % 64;
    const std::string stream(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<Frame> whole = Decode(stream, stream.size() + 1);
    if (Decode(stream, chunk) != whole)
        std::abort();
    CheckConnection(stream, whole);
    for (const Frame& frame : whole) {
        if (frame.error == 0)
            ReadBody(frame.cmd, frame.body);
    }
    return 0;
}
