/*
 * Keeps one process-wide set of lookup services, built from the defaults on first use and replaced
 * as a whole by SetServices.
 */
#include "cddb/CddbServices.h"

#include <utility>

#include "cddb/CddbClient.h"
#include "platform/sys/CdioAudioDevice.h"
#include "platform/sys/CurlHttpGet.h"

namespace qv2::cddb {

namespace {
CLookupServices& Current() {
    static CLookupServices services = DefaultServices();
    return services;
}
}  // namespace

CLookupServices DefaultServices() {
    CLookupServices services;
    services.makeHttp = [](const std::atomic<bool>* cancel) -> std::unique_ptr<IHttpGet> {
        platform::HttpOptions options;
        // The pointer itself is passed on, so the flag must outlive the transport.
        options.cancel = cancel;
        return std::make_unique<platform::CCurlHttpGet>(options);
    };
    services.device = &platform::CdAudioDevice();
    services.defaultHost = CCddbClient::kDefaultHost;
    return services;
}

const CLookupServices& Services() { return Current(); }

// Assigns into the same object, so a reference got earlier from Services() shows the new set.
CLookupServices SetServices(CLookupServices services) { return std::exchange(Current(), std::move(services)); }

}  // namespace qv2::cddb
