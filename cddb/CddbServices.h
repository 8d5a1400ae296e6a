#pragma once
// What the CDDB windows use of the machine: a transport per request, the CD-audio
// device, and the host that lists the categories. The program uses libcurl, libcdio
// and the client's default host; tests put a server on 127.0.0.1 in their place.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "cddb/CdAudioDevice.h"
#include "cddb/HttpGet.h"

namespace qv2::cddb {

struct CLookupServices {
    // A transport for one request; the request ends when *cancel turns true.
    std::function<std::unique_ptr<IHttpGet>(const std::atomic<bool>* cancel)> makeHttp;
    ICdAudioDevice* device = nullptr;
    std::string defaultHost;
};

CLookupServices DefaultServices();
const CLookupServices& Services();
// Returns the services in use before.
CLookupServices SetServices(CLookupServices services);

}  // namespace qv2::cddb
