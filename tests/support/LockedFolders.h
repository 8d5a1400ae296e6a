#pragma once
// Folders that cannot be read while the guard lives: mode 000, and for a test run as
// root the power to read past a folder's mode set aside, since root reads anything.
// Capabilities belong to a thread: only the thread that made the guard loses them,
// which is the thread the walks under test run on.
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace qv2::test {

class LockedFolders {
public:
    explicit LockedFolders(std::vector<std::string> paths) : m_paths(std::move(paths)) {
        for (const auto& path : m_paths) m_locked = ::chmod(path.c_str(), 0) == 0 && m_locked;
        if (::geteuid() != 0) return;
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0) {
            m_locked = false;
            return;
        }
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_dropped = ::syscall(SYS_capset, &m_header, reduced) == 0;
        m_locked = m_locked && m_dropped;
    }
    ~LockedFolders() {
        if (m_dropped) ::syscall(SYS_capset, &m_header, m_saved);
        for (const auto& path : m_paths) ::chmod(path.c_str(), 0755);
    }
    LockedFolders(const LockedFolders&) = delete;
    LockedFolders& operator=(const LockedFolders&) = delete;

    // False where the folders could not be made unreadable (a container without the
    // right to change capabilities): the test is skipped then.
    bool Locked() const { return m_locked; }

    // Put before a command so that, run as root, it reads no folder past its mode
    // either: a new program of root gets every capability again unless the bounding
    // set lacks it.
    static std::string CommandPrefix() {
        return ::geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search " : "";
    }
    // Dropping from the bounding set takes a capability that a container may not give.
    static bool CommandsCanBeLocked() { return std::system((CommandPrefix() + "true").c_str()) == 0; }

private:
    std::vector<std::string> m_paths;
    bool m_locked = true;
    bool m_dropped = false;
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
};

}  // namespace qv2::test
