#pragma once
// The advisory lock that writers of one catalogue take around read-modify-write
// (flock on the catalogue file itself). A save renames a new file over the old one,
// so a lock taken on a file that has been replaced meanwhile is dropped and taken
// again on the file now at the path. A catalogue that does not exist yet is created
// empty to carry the lock and removed again when it is still empty at the end.
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

namespace qv2::platform {

// Another writer holds the lock and the caller would not wait.
class CatalogueBusy : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CatalogueLock {
public:
    struct Waiting {
        bool wait = true;                                  // false: throw CatalogueBusy at once
        std::chrono::milliseconds noticeAfter{3000};       // when `notice` is called, once
        std::function<void()> notice;
    };
    // Throws CatalogueBusy, or CatalogueIoError when the file cannot be opened.
    CatalogueLock(const std::string& path, const Waiting& waiting);
    ~CatalogueLock();
    CatalogueLock(const CatalogueLock&) = delete;
    CatalogueLock& operator=(const CatalogueLock&) = delete;

private:
    std::string m_path;
    int m_fd = -1;
    bool m_created = false;
};

}  // namespace qv2::platform
