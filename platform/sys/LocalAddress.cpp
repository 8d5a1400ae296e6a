/*
 * Picks one IPv4 address of this machine and returns it as dotted text. The host name is resolved
 * first; the interfaces are walked only when that yields no address outside loopback. A failed
 * lookup counts as an empty result, so the search moves on to the next source.
 */
#include "LocalAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace qv2::platform {

namespace {

std::string Dotted(const in_addr& address) {
    char text[INET_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET, &address, text, sizeof text) ? text : "";
}

bool IsLoopback(const in_addr& address) { return (ntohl(address.s_addr) >> 24) == 127; }

std::vector<in_addr> HostNameAddresses() {
    std::vector<in_addr> found;
    char name[HOST_NAME_MAX + 1] = {};
    // The last byte is held back and stays zero, so a cut-off name is still terminated.
    if (gethostname(name, sizeof name - 1) != 0) return found;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // With one socket type given, an address does not come back once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &list) != 0) return found;
    for (const addrinfo* a = list; a; a = a->ai_next)
        found.push_back(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr);
    freeaddrinfo(list);
    return found;
}

std::string FirstInterfaceAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {};
    std::string result;
    for (const ifaddrs* i = list; i && result.empty(); i = i->ifa_next) {
        // ifa_addr is null for an interface without an address.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP)) continue;
        const in_addr& address = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr;
        if (!IsLoopback(address)) result = Dotted(address);
    }
    freeifaddrs(list);
    return result;
}

}  // namespace

std::string LocalIpv4Address() {
    const std::vector<in_addr> resolved = HostNameAddresses();
    for (const in_addr& address : resolved)
        if (!IsLoopback(address)) return Dotted(address);
    if (std::string fromInterface = FirstInterfaceAddress(); !fromInterface.empty()) return fromInterface;
    return resolved.empty() ? std::string() : Dotted(resolved.front());
}

}  // namespace qv2::platform
