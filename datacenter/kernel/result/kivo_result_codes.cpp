#include "datacenter/kernel/result/kivo_result_codes.h"

#include <cstring>

#include "datacenter/kernel/result/kivo_json_escape.h"

namespace KIVO {
namespace {

struct CodeMessage {
    int code;
    const char* message;
};

constexpr CodeMessage kCodeMessages[] = {
    {0, "succeed"},
    {-1, "sdk not init"},
    {-2, "invalid params"},
    {-3, "lost encrypt key"},
    {-4, "encrypt failed"},
    {-5, "read local DB failed"},
    {-6, "execute failed"},
    {-100, "respon lost params"},
    {-101, "respond failed"},
    {-102, "network timeout"},
    {-103, "respond parse failed"},
    {-104, "file path contain nonbreaking space"},
    {-105, "file not exist"},
    {-106, "native buffer empty"},
    {-107, "request too many"},
    {-10001, "verift too many"},
    {-10002, "lost session"},
    {-10003, "the room need password"},
    {-10004, "the room not available"},
    {-10005, "the room was canceled"},
    {-10006, "the room was ended"},
    {-10007, "the user was unbind organization"},
    {-10008, "the organization not match"},
    {-10009, "has binded organization"},
    {-10010, "can't get the member data"},
    {-10011, "lost user id"},
    {-10012, "need request vetify code"},
    {-10013, "lost user info"},
    {-10101, "invalid user id"},
    {-10102, "can't query user"},
    {-10103, "user module feedback too many"},
    {-10201, "invalid organization id"},
    {-10202, "the organization no member"},
    {-10301, "haven't selected conference member"},
    {-10302, "not exist conference context"},
    {-10303, "vonference member limit"},
    {-10501, "cancel query order"},
    {-10502, "query order timeout"},
    {-10601, "upload too many"},
    {-10701, "send im message too many"},
    {-10702, "room not support withdraw message"},
    {-10801, "sdk search cache error"},
    {-10802, "sdk search cache ready"},
    {-10803, "sdk search cache requesting"},
    {-10804, "keywords can not be empty"},
};

const char* FindMessage(int code) {
    for (const CodeMessage& entry : kCodeMessages) {
        if (entry.code == code)
            return entry.message;
    }
    return "error";
}

std::string BuildText(int code, const char* message, size_t length) {
    std::string out = "{\"ret\":{\"code\":";
    out += std::to_string(code);
    out += ",\"message\":\"";
    AppendJsonEscaped(out, message, length);
    out += "\"}}";
    return out;
}

}  // namespace

std::string GetErrorCodeMessage(int code) {
    return FindMessage(code);
}

std::string BuildRetJsonStr(int code) {
    const char* message = FindMessage(code);
    return BuildText(code, message, std::strlen(message));
}

std::string BuildRetJsonStr(int code, const std::string& message) {
    return BuildText(code, message.data(), message.size());
}

std::string BuildRetJsonStr(int code, const char* message) {
    if (!message)
        message = "";
    return BuildText(code, message, std::strlen(message));
}

}  // namespace KIVO
