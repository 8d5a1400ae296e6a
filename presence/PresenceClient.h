#pragma once
// Client of the presence service: announces the user as online with the address and
// port of the local chat server, and learns the friends' state, address and port.
// Plain HTTP GET requests with query parameters; replies are lines of tagged values
// ("<usr>anna</usr><status>on</status>..."). The wire format is fixed by the
// service, except that every value is URL-encoded, so that a name holding "&" or "="
// stays one value.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cddb/HttpGet.h"

class CPresenceUser {
public:
    int m_nOnline = 0;         // 1 online, 0 offline
    std::string m_strAddress;  // dotted IPv4 address of the friend's chat server
    std::string m_strName;
    std::string m_strPort;  // port of the friend's chat server
};

class CPresenceClient {
public:
    // Gives the dotted IPv4 address at which the local chat server is reached.
    using AddressSource = std::function<std::string()>;

    static constexpr const char* kDefaultPort = "4306";

    // serviceBase: the service's chat folder, "http://host/chat/" (see IsServiceBase).
    CPresenceClient(qv2::IHttpGet& http, std::string serviceBase, AddressSource localAddress);

    // Each returns false for an error reply, whose text is then LastError(); a failed
    // request throws qv2::HttpError.
    bool Login(const std::string& id, const std::string& userName, const std::string& password);
    bool Logout(const std::string& id, const std::string& userName, const std::string& password);
    bool Update(const std::string& userName, const std::string& password);

    // The text between "<tag>" and the first "</tag>" after it; empty when either is
    // missing.
    static std::string TagValue(std::string_view line, std::string_view tag);
    // The 32 lowercase hex digits of the MD5 digest of the bytes.
    static std::string Md5Hex(std::string_view bytes);
    // An http:// or https:// address of a server whose path ends in "/chat/".
    static bool IsServiceBase(std::string_view address);

    std::string LocalAddress() const { return m_localAddress ? m_localAddress() : std::string(); }

    const std::vector<CPresenceUser>& Friends() const { return m_friends; }
    int LoggedIn() const { return m_nLoggedIn; }
    const std::string& LastError() const { return m_strLastError; }
    const std::string& Port() const { return m_strPort; }
    void SetPort(std::string port) { m_strPort = std::move(port); }
    const std::string& ServiceBase() const { return m_strServiceBase; }

private:
    // Takes the error of a reply line; true when the line holds one.
    bool TakeError(const std::string& line);
    CPresenceUser* FindFriend(std::string_view name);

    qv2::IHttpGet& m_http;
    AddressSource m_localAddress;
    std::vector<CPresenceUser> m_friends;
    std::string m_strPort = kDefaultPort;
    int m_nLoggedIn = 0;
    std::string m_strLastError;
    std::string m_strServiceBase;
};
