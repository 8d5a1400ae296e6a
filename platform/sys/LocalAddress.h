#pragma once
// The dotted IPv4 address at which other machines reach this one.
#include <string>

namespace qv2::platform {

// The first IPv4 address that the host name resolves to and that is no loopback
// address (Debian maps the host name to 127.0.1.1); else the first of a network
// interface that is up; else the first the name resolves to; empty when there is none.
std::string LocalIpv4Address();

}  // namespace qv2::platform
