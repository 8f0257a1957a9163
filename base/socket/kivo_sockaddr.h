// Address building and display shared by the socket functions (internal).
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

namespace kivo_sockaddr {

// AF_INET for 2, AF_INET6 for 30, -1 for anything else.
int ToPlatformFamily(int family);
// The platform domain of an open socket (AF_INET, AF_INET6) or -1.
int SocketDomain(long long handle);

bool MakeV4(const char* ipv4Text, int port, sockaddr_in* out);
bool MakeV6(const char* ipv6Text, int port, sockaddr_in6* out);
// "::ffff:" + IPv4 text.
bool MakeMapped(const char* ipv4Text, int port, sockaddr_in6* out);
// "64:ff9b::" + IPv4 text.
bool MakeNat64(const char* ipv4Text, int port, sockaddr_in6* out);

// Text of a received source address: IPv4-mapped and NAT64 sources are
// written as dotted IPv4. `out` holds at least 46 bytes; empty on failure.
void SourceText(const sockaddr_storage& from, char* out, unsigned short* port);

}  // namespace kivo_sockaddr
