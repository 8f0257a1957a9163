// libFuzzer target of the access-hub message readers, driven from a table:
// the first byte picks the reader, the rest is the body. A body a reader
// accepts, written back by the hub's message class from what was read,
// reads back to the same value; the "opt_ports" group appears exactly when
// ports were named, with one address for every host or port, whichever are
// more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "accesshub.pb.h"
#include "connection/accesshub/access_hub_address_groups.h"
#include "connection/accesshub/access_hub_config_messages.h"
#include "connection/accesshub/access_hub_dispatch_messages.h"
#include "connection/accesshub/access_hub_http_messages.h"
#include "connection/accesshub/access_hub_link_messages.h"
#include "connection/accesshub/access_hub_proxy_messages.h"
#include "connection/fuzz/record_text.h"

namespace {

using namespace KIVO::CONNECTION;
using kivo_fuzz::RecordText;

// Reads a body: false when the reader refuses it, else the value as text.
using Reader = std::function<bool(const std::string& body, std::string* value)>;
// Writes a body back from the value the reader took from `body`.
using Writer = std::function<std::string(const std::string& body)>;

// A reader and the writer that undoes it. The writer gets the raw body, not the value text, and
// runs the reader again itself. It is called only after the reader accepted that same body, which
// is why the writers ignore the reader's result.
struct Row {
    Reader read;
    Writer write;
};

// Counts the nodes that parse and have a non-empty host in the first `groups` groups, over the
// QUIC or the TCP lists. A host named twice counts twice. Callers pass the number of groups the
// body named, which keeps the appended "opt_ports" group out of the count.
size_t HostCount(const KivoNetAgentAddressInfo& update, size_t groups, bool quic) {
    size_t hosts = 0;
    for (size_t i = 0; i < groups; ++i) {
        for (const std::string& node :
             quic ? update.groups[i].quic_addresses : update.groups[i].tcp_addresses) {
            std::string host;
            int32_t port = 0;
            // && binds tighter than ?:, so this adds 1 when both conditions hold and 0 otherwise.
            hosts += GetAddressFromNode(node, &host, &port) && !host.empty() ? 1 : 0;
        }
    }
    return hosts;
}

// The groups the reply named, then "opt_ports" exactly when it named ports.
template <class Groups, class Ports>
void CheckGroups(const KivoNetAgentAddressInfo& update, const Groups& groups, const Ports& ports) {
    const size_t named = static_cast<size_t>(groups.size());
    // Two named groups must give two groups in the update, or three when ports were named. Passing
    // this test also makes the later accesses valid: back() is the appended group, and the indexes
    // below named exist.
    if (update.groups.size() != named + (ports.empty() ? 0 : 1))
        std::abort();
    if (ports.empty())
        return;
    const NetAgentAddressGroup& extra = update.groups.back();
    const size_t count = static_cast<size_t>(ports.size());
    for (bool quic : {true, false}) {
        const size_t hosts = HostCount(update, named, quic);
        // Two hosts and three ports expect 3 addresses, five hosts and three ports expect 5.
        // Without a host there is nothing to combine with a port, so 0 is expected however many
        // ports there are. QUIC and TCP are counted apart and may differ.
        const size_t expected = hosts == 0 ? 0 : (hosts > count ? hosts : count);
        if ((quic ? extra.quic_addresses : extra.tcp_addresses).size() != expected ||
            extra.name != kAccessHubOptPortsGroupName)
            std::abort();
    }
}

// add appends an empty group to the target message and returns a pointer to it, which lets the
// dispatch reply and the redirect share this loop. Only the first `named` groups are written: the
// reader builds "opt_ports" from the ports, so writing that group too would make the second read
// return one group more.
template <class AddGroup>
void CopyGroups(const KivoNetAgentAddressInfo& update, size_t named, AddGroup add) {
    for (size_t i = 0; i < named; ++i) {
        auto* group = add();
        group->set_name(update.groups[i].name);
        for (const std::string& node : update.groups[i].quic_addresses)
            group->add_quic_addresses(node);
        for (const std::string& node : update.groups[i].tcp_addresses)
            group->add_tcp_addresses(node);
    }
}

// Only what is streamed here takes part in the round-trip comparison; a new field of the reply
// goes unchecked until it is added.
std::string DispatchText(const AccessHubDispatchReply& reply) {
    return (RecordText() << reply.code << reply.message << reply.tx_id << reply.update).text();
}

// The position of a row is the number that selects it, so moving a row changes which reader a
// saved input reaches.
const Row kRows[] = {
    {[](const std::string& body, std::string* value) {
         AccessHubHttpResponse response;
         if (!ReadHttpResponse(body, &response))
             return false;
         *value =
             (RecordText() << response.status_code << response.headers << response.body).text();
         return true;
     },
     [](const std::string& body) {
         AccessHubHttpResponse response;
         ReadHttpResponse(body, &response);
         proto::HTTPResponse message;
         message.set_status_code(response.status_code);
         for (const auto& header : response.headers) {
             auto* entry = message.add_headers();
             entry->set_name(header.first);
             entry->set_value(header.second);
         }
         message.set_body(response.body);
         return message.SerializeAsString();
     }},
    {[](const std::string& body, std::string* value) {
         uint32_t error = 0;
         if (!ReadHttpRequestDropped(body, &error))
             return false;
         *value = std::to_string(error);
         return true;
     },
     [](const std::string& body) {
         uint32_t error = 0;
         ReadHttpRequestDropped(body, &error);
         proto::HTTPRequestDroped message;
         // Undoes the mapping of AccessHubDroppedRequestError by subtracting its value for 0: an
         // error 7 above that value is written as reason 7. The cast brings a wrapped difference
         // back to a negative reason.
         message.set_reason(static_cast<int32_t>(error - AccessHubDroppedRequestError(0)));
         return message.SerializeAsString();
     }},
    {[](const std::string& body, std::string* value) {
         *value = std::to_string(static_cast<int32_t>(ReadLinkCloseAction(body)));
         // ReadLinkCloseAction has no way to refuse, so every body goes on to the round trip,
         // including those that read as kNone.
         return true;
     },
     [](const std::string& body) {
         proto::CloseConnection message;
         // There is no default, so compilers that check enum switches can point out an action
         // added later without a case.
         switch (ReadLinkCloseAction(body)) {
             case LinkCloseAction::kRetry:
                 message.set_action(proto::ACTION_RETRY);
                 break;
             case LinkCloseAction::kNextNode:
                 message.set_action(proto::ACTION_NEXT_NODE);
                 break;
             case LinkCloseAction::kNextGroup:
                 message.set_action(proto::ACTION_NEXT_GROUP);
                 break;
             case LinkCloseAction::kAbort:
                 message.set_action(proto::ACTION_ABORT);
                 break;
             // The action stays unset, the message serializes to an empty body, and that body has
             // to read back as kNone.
             case LinkCloseAction::kNone:
                 break;
         }
         return message.SerializeAsString();
     }},
    {[](const std::string& body, std::string* value) {
         AccessHubLinkConfig config;
         if (!ReadGetConfigResponse(body, &config))
             return false;
         *value = (RecordText() << config.quic_hb_interval << config.quic_hb_timeout
                                << config.hb_interval << config.hb_timeout
                                << config.stream_reuse_timeout)
                      .text();
         return true;
     },
     [](const std::string& body) {
         AccessHubLinkConfig config;
         ReadGetConfigResponse(body, &config);
         proto::GetConfigResponse message;
         // mutable_data marks the submessage as present even when all the values set below are 0,
         // so the reader still finds a data part.
         proto::GetConfigResponseData* data = message.mutable_data();
         data->set_quic_hb_interval(config.quic_hb_interval);
         data->set_quic_hb_timeout(config.quic_hb_timeout);
         data->set_hb_interval(config.hb_interval);
         data->set_hb_timeout(config.hb_timeout);
         data->set_stream_reuse_timeout(config.stream_reuse_timeout);
         return message.SerializeAsString();
     }},
    {[](const std::string& body, std::string* value) {
         AccessHubAppConfigReply reply;
         if (!ReadGetAppConfigResponse(body, &reply))
             return false;
         *value = (RecordText() << reply.code << reply.message << reply.tx_id << reply.config_text)
                      .text();
         return true;
     },
     [](const std::string& body) {
         AccessHubAppConfigReply reply;
         ReadGetAppConfigResponse(body, &reply);
         proto::GetAppConfigResponse message;
         message.set_code(reply.code);
         message.set_message(reply.message);
         message.mutable_data()->set_tx_id(reply.tx_id);
         message.mutable_data()->set_config_text(reply.config_text);
         return message.SerializeAsString();
     }},
    {[](const std::string& body, std::string* value) { return ReadPushAppConfig(body, value); },
     [](const std::string& body) {
         proto::PushAppConfig message;
         std::string text;
         ReadPushAppConfig(body, &text);
         message.set_config_text(text);
         return message.SerializeAsString();
     }},
    {[](const std::string& body, std::string* value) {
         AccessHubDispatchReply reply;
         if (!ReadAccesshubDispatchResponse(body, &reply))
             return false;
         // A second parse with the generated class shows the groups and ports as the body had
         // them, which gives CheckGroups something independent to hold the reader's result
         // against.
         proto::AccesshubDispatchResponse message;
         message.ParseFromString(body);
         CheckGroups(reply.update, message.data().groups(), message.data().ports());
         *value = DispatchText(reply);
         return true;
     },
     [](const std::string& body) {
         AccessHubDispatchReply reply;
         ReadAccesshubDispatchResponse(body, &reply);
         // Needed for two things the update does not state plainly: how many of its groups were
         // named by the body, and the ports themselves. The other fields are written from what the
         // reader returned.
         proto::AccesshubDispatchResponse original;
         original.ParseFromString(body);
         proto::AccesshubDispatchResponse message;
         message.set_code(reply.code);
         message.set_message(reply.message);
         proto::AccesshubDispatchResponseData* data = message.mutable_data();
         data->set_tx_id(reply.tx_id);
         data->set_rand(reply.update.random_text);
         data->set_secret(reply.update.secret_text);
         // For a body with two groups and some ports the update holds three groups. The first two
         // are copied, the ports go back as ports, and the second read has to build the third
         // again.
         CopyGroups(reply.update, static_cast<size_t>(original.data().groups_size()),
                    [data] { return data->add_groups(); });
         *data->mutable_ports() = original.data().ports();
         return message.SerializeAsString();
     }},
    {[](const std::string& body, std::string* value) {
         uint64_t tx_id = 0;
         if (!ReadPCUpwardMessageAck(body, &tx_id))
             return false;
         *value = std::to_string(tx_id);
         return true;
     },
     [](const std::string& body) {
         uint64_t tx_id = 0;
         ReadPCUpwardMessageAck(body, &tx_id);
         proto::PCUpwardMessageAck message;
         message.set_tx_id(tx_id);
         return message.SerializeAsString();
     }},
    {[](const std::string& body, std::string* value) {
         AccessHubProxyEstablished established;
         if (!ReadPCEstablished(body, &established))
             return false;
         *value = (RecordText() << established.elapse_ms << established.source).text();
         return true;
     },
     [](const std::string& body) {
         AccessHubProxyEstablished established;
         ReadPCEstablished(body, &established);
         proto::PCEstablished message;
         message.set_elapse_ms(established.elapse_ms);
         message.set_source(established.source);
         return message.SerializeAsString();
     }},
    {[](const std::string& body, std::string* value) {
         // The reader yields nothing but acceptance, so the value is the empty text and the round
         // trip only tests that a default PCBroken message is accepted as well.
         value->clear();
         return ReadPCBroken(body);
     },
     [](const std::string&) { return proto::PCBroken().SerializeAsString(); }},
    {[](const std::string& body, std::string* value) { return ReadPCDownwardMessage(body, value); },
     [](const std::string& body) {
         std::string data;
         ReadPCDownwardMessage(body, &data);
         proto::PCDownwardMessage message;
         message.set_data(data);
         return message.SerializeAsString();
     }},
    {[](const std::string& body, std::string* value) {
         KivoNetAgentAddressInfo update;
         if (!ReadRedirect(body, &update))
             return false;
         // Groups and ports sit at the top level here, not under data as in the dispatch reply;
         // CheckGroups is a template so that it can take the containers of both.
         proto::Redirect message;
         message.ParseFromString(body);
         CheckGroups(update, message.groups(), message.ports());
         *value = (RecordText() << update).text();
         return true;
     },
     [](const std::string& body) {
         KivoNetAgentAddressInfo update;
         ReadRedirect(body, &update);
         proto::Redirect original;
         original.ParseFromString(body);
         proto::Redirect message;
         message.set_rand(update.random_text);
         message.set_secret(update.secret_text);
         // The bound is again the body's own group count, not update.groups.size(), which is one
         // higher when ports were named.
         CopyGroups(update, static_cast<size_t>(original.groups_size()),
                    [&message] { return message.add_groups(); });
         *message.mutable_ports() = original.ports();
         return message.SerializeAsString();
     }},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a first byte there is no row to pick, and size - 1 below would wrap to a huge
    // length.
    if (size < 1)
        return 0;
    // The modulo makes every byte value valid: with twelve rows, byte 14 picks row 2, the close
    // action. A row added at the end keeps bytes 0 to 11 where they were but shifts larger ones.
    const Row& row = kRows[data[0] % (sizeof(kRows) / sizeof(kRows[0]))];
    // Built with an explicit length, so zero bytes inside the body survive; a one-byte input gives
    // an empty body, which is still put to the reader.
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string value;
    // A refusal is an ordinary outcome for arbitrary bytes and ends the run without a finding.
    if (!row.read(body, &value))
        return 0;
    std::string again;
    // The second read must succeed before its text is compared, hence the order of the two tests.
    // Values are compared and not bytes, because protobuf allows several encodings of one message:
    // fields may come in another order, or carry defaults that the writer leaves out.
    if (!row.read(row.write(body), &again) || again != value)
        std::abort();
    return 0;
}
