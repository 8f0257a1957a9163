// Socket functions over BSD sockets: creation with the library's standard
// options, connect/bind that reach IPv4 hosts from dual-stack IPv6 sockets,
// stream and datagram send/receive, ICMP echo send/receive.
//
// Handles are plain descriptors carried as signed 64-bit values; -1 is none.
// Families are the system's own numbers: 2 = IPv4, 30 = IPv6 (mapped to the
// platform's AF_INET6 only at the calls). Every function is reentrant and
// does not log. Sends never raise SIGPIPE.
#pragma once

#include "base/base_export.h"

constexpr int KIVO_AF_INET = 2;
constexpr int KIVO_AF_INET6 = 30;

// Creation and options (bool results: true on success).
KIVO_BASE_API long long kivosocket_create(bool tcp, bool reuse, int family);
// Blocking IPv4 socket; the time-outs are milliseconds, 0 = none.
KIVO_BASE_API long long kivosocket_create_block(bool tcp, int sendTimeoutMs, int recvTimeoutMs);
KIVO_BASE_API long long kivosocket_create_icmp(int family);
KIVO_BASE_API bool kivosocket_isvalid(long long handle);
KIVO_BASE_API bool kivosocket_close(long long handle);
KIVO_BASE_API bool kivosocket_setsendbufsize(long long handle, int size);
KIVO_BASE_API bool kivosocket_setrecvbufsize(long long handle, int size);
KIVO_BASE_API bool kivosocket_getsendbufsize(long long handle, int* size);
KIVO_BASE_API bool kivosocket_getrecvbufsize(long long handle, int* size);
KIVO_BASE_API bool kivosocket_setnodelay(long long handle, bool on);
KIVO_BASE_API bool kivosocket_setttl_icmp(long long handle, int ttl);
KIVO_BASE_API bool kivosocket_setmulticastttl(long long handle, int ttl);
KIVO_BASE_API bool kivosocket_joingroup(long long handle,
                                        const char* group,
                                        const char* interfaceIp);
KIVO_BASE_API unsigned kivosocket_getunreaddatalen(long long handle);

// Connections. connect is true when connected or in progress.
KIVO_BASE_API bool kivosocket_connect(long long handle, const char* host, int port);
KIVO_BASE_API bool kivosocket_bind(long long handle, const char* ip, int port);
KIVO_BASE_API bool kivosocket_listen(long long handle, int backlog);
KIVO_BASE_API long long kivosocket_accept(long long handle);
// Bytes sent; 0 when nothing could be written now (would block, or invalid
// arguments); -1 only for a real error (errno tells which).
KIVO_BASE_API int kivosocket_send(long long handle, const void* data, unsigned len);
// Bytes read; 0 for invalid arguments or a closed peer; -1 when nothing is
// there or on error.
KIVO_BASE_API int kivosocket_recv(long long handle, void* buffer, unsigned size);

// Datagrams. A dual-stack socket reaches an IPv4 text through "::ffff:" and,
// for global addresses while the NAT64 setting is on, also "64:ff9b::".
KIVO_BASE_API int kivosocket_sendto(long long handle,
                                    int family,
                                    const void* data,
                                    unsigned len,
                                    const char* ip,
                                    unsigned short port);
KIVO_BASE_API int kivosocket_v6_sendto(long long handle,
                                       const void* data,
                                       unsigned len,
                                       const char* ip,
                                       int ipFamily,
                                       unsigned short port);
KIVO_BASE_API int kivosocket_sendto_icmp(long long handle,
                                         int family,
                                         const void* data,
                                         unsigned len,
                                         const char* ip,
                                         int port);
// fromIp, when given, must hold at least 46 bytes; it receives the source as
// text, IPv4-mapped and NAT64 sources as dotted IPv4.
KIVO_BASE_API int kivosocket_recvfrom(long long handle,
                                      void* buffer,
                                      unsigned size,
                                      char* fromIp,
                                      unsigned short* fromPort);
KIVO_BASE_API int kivosocket_recvfrom_icmp(long long handle,
                                           void* buffer,
                                           unsigned size,
                                           char* fromIp,
                                           unsigned short* fromPort,
                                           int* ttl,
                                           int family);
