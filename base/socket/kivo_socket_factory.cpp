#include "base/socket/kivo_socket_factory.h"

#include <cstdlib>
#include <cstring>

#include "base/socket/kivo_combine_tcp_socket.h"
#include "base/socket/kivo_tcp_cnn_socket.h"
#include "base/socket/kivo_tcp_listen_socket.h"
#include "base/socket/kivo_tcp_socket.h"
#include "base/socket/kivo_udp_socket.h"
#include "base/socket/kivo_udp_socket_icmp.h"

namespace {

// The stored setting; a text is freed when it is replaced.
struct ProxySetting {
    KIVOProxyType type = 0;
    char* host = nullptr;
    unsigned short port = 0;
    char* user = nullptr;
    char* password = nullptr;
};

// Never destroyed: sockets may still be made on task threads while the
// process exits.
ProxySetting& Setting() {
    static ProxySetting* setting = new ProxySetting();
    return *setting;
}

void ReplaceIfGiven(char** stored, const char* text) {
    if (text == nullptr || text[0] == '\0') {
        return;
    }
    char* copy = strdup(text);
    if (copy == nullptr) {
        return;
    }
    std::free(*stored);
    *stored = copy;
}

}  // namespace

void KIVOSetGlobalProxyInfo(KIVOProxyType type,
                            const char* host,
                            unsigned short port,
                            const char* user,
                            const char* password) {
    ProxySetting& s = Setting();
    s.type = type;
    s.port = port;
    ReplaceIfGiven(&s.host, host);
    ReplaceIfGiven(&s.user, user);
    ReplaceIfGiven(&s.password, password);
}

void KIVOGetGlobalProxyInfo(KIVOProxyType& type,
                            char** host,
                            unsigned short* port,
                            char** user,
                            char** password) {
    const ProxySetting& s = Setting();
    type = s.type;
    if (host != nullptr) {
        *host = s.host;
    }
    if (port != nullptr) {
        *port = s.port;
    }
    if (user != nullptr) {
        *user = s.user;
    }
    if (password != nullptr) {
        *password = s.password;
    }
}

CKIVOITCPCnnSocket* KIVOCreateCnnTCPSocket() {
    return KIVOCreateProxyCnnTCPSocket(Setting().type, nullptr, 0, nullptr, nullptr);
}

CKIVOITCPCnnSocket* KIVOCreateProxyCnnTCPSocket(KIVOProxyType type,
                                                const char*,
                                                unsigned short,
                                                const char*,
                                                const char*) {
    return type == 0 ? new CKIVOTCPCnnSocket() : nullptr;
}

CKIVOITCPCnnSocket* KIVOCreateNoneProxyCnnTCPSocket() {
    return new CKIVOTCPCnnSocket();
}

CKIVOITCPListenSocket* KIVOCreateTCPListenSocket() {
    return KIVOCreateProxyTCPListenSocket(Setting().type, nullptr, 0, nullptr, nullptr);
}

CKIVOITCPListenSocket* KIVOCreateProxyTCPListenSocket(KIVOProxyType type,
                                                      const char*,
                                                      unsigned short,
                                                      const char*,
                                                      const char*) {
    return type == 0 ? new CKIVOTCPListenSocket() : nullptr;
}

CKIVOITCPListenSocket* KIVOCreateNoneProxyTCPListenSocket() {
    return new CKIVOTCPListenSocket();
}

CKIVOITCPSocket* KIVOCreateTCPSocket() {
    return new CKIVOTCPSocket();
}

CKIVOICombineTCPSocket* KIVOCreateCombineTCPSocket() {
    return new CKIVOCombineTCPSocket(false);
}

CKIVOICombineTCPSocket* KIVOCreateCombineTCPSocket_MutilThread() {
    return new CKIVOCombineTCPSocket(true);
}

CKIVOIUDPSocket* KIVOCreateUDPSocket() {
    return KIVOCreateProxyUDPSocket(Setting().type, nullptr, 0, nullptr, nullptr);
}

CKIVOIUDPSocket* KIVOCreateProxyUDPSocket(KIVOProxyType type,
                                          const char*,
                                          unsigned short,
                                          const char*,
                                          const char*) {
    return type == 0 ? new CKIVOUDPSocket() : nullptr;
}

CKIVOIUDPSocket* KIVOCreateNoneProxyUDPSocket() {
    return new CKIVOUDPSocket();
}

CKIVOIUDPSocketICMP* KIVOCreateNoneProxyUDPSocketICMP() {
    return new CKIVOUDPSocketICMP();
}
