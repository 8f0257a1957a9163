// Factories of every socket object and the process-wide proxy setting.
//
// Each factory returns a new object through its interface; the caller deletes
// it through the virtual destructor, on the I/O task it was created on. No
// proxied socket exists: once a proxy type other than 0 is stored, the
// proxy-aware factories (those without "NoneProxy" in their names) return
// null. The proxy setting has no lock: it is written by the application's
// configuration call before sockets are made.
#pragma once

#include "base/base_export.h"
#include "base/socket/kivo_combine_interfaces.h"
#include "base/socket/kivo_tcp_interfaces.h"
#include "base/socket/kivo_udp_interfaces.h"

typedef int KIVOProxyType;  // 0 = no proxy

// Each text replaces the stored copy only when non-null and non-empty.
KIVO_BASE_API void KIVOSetGlobalProxyInfo(KIVOProxyType type,
                                          const char* host,
                                          unsigned short port,
                                          const char* user,
                                          const char* password);
// Out texts are the library's stored copies (possibly null); do not free.
KIVO_BASE_API void KIVOGetGlobalProxyInfo(KIVOProxyType& type,
                                          char** host,
                                          unsigned short* port,
                                          char** user,
                                          char** password);

KIVO_BASE_API CKIVOITCPCnnSocket* KIVOCreateCnnTCPSocket();
KIVO_BASE_API CKIVOITCPCnnSocket* KIVOCreateProxyCnnTCPSocket(KIVOProxyType type,
                                                              const char* host,
                                                              unsigned short port,
                                                              const char* user,
                                                              const char* password);
KIVO_BASE_API CKIVOITCPCnnSocket* KIVOCreateNoneProxyCnnTCPSocket();
KIVO_BASE_API CKIVOITCPListenSocket* KIVOCreateTCPListenSocket();
KIVO_BASE_API CKIVOITCPListenSocket* KIVOCreateProxyTCPListenSocket(KIVOProxyType type,
                                                                    const char* host,
                                                                    unsigned short port,
                                                                    const char* user,
                                                                    const char* password);
KIVO_BASE_API CKIVOITCPListenSocket* KIVOCreateNoneProxyTCPListenSocket();
KIVO_BASE_API CKIVOITCPSocket* KIVOCreateTCPSocket();
KIVO_BASE_API CKIVOICombineTCPSocket* KIVOCreateCombineTCPSocket();
KIVO_BASE_API CKIVOICombineTCPSocket* KIVOCreateCombineTCPSocket_MutilThread();
KIVO_BASE_API CKIVOIUDPSocket* KIVOCreateUDPSocket();
KIVO_BASE_API CKIVOIUDPSocket* KIVOCreateProxyUDPSocket(KIVOProxyType type,
                                                        const char* host,
                                                        unsigned short port,
                                                        const char* user,
                                                        const char* password);
KIVO_BASE_API CKIVOIUDPSocket* KIVOCreateNoneProxyUDPSocket();
KIVO_BASE_API CKIVOIUDPSocketICMP* KIVOCreateNoneProxyUDPSocketICMP();
