#pragma once
// A temporary folder tree for tests, removed again at the end of the test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace qv2::test {

class TempTree {
public:
    TempTree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv2-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        m_root = pattern;
    }
    ~TempTree() {
        std::error_code ec;
        // Unreadable folders made by a test are made readable again, so they go too.
        for (auto it = std::filesystem::recursive_directory_iterator(
                 m_root, std::filesystem::directory_options::skip_permission_denied, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0755);
        }
        ::chmod(m_root.c_str(), 0755);
        std::filesystem::remove_all(m_root, ec);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& Root() const { return m_root; }
    std::string Path(const std::string& relative) const { return m_root + "/" + relative; }

    void Folder(const std::string& relative) const { std::filesystem::create_directories(Path(relative)); }
    // A file of the given size; its folders are created as needed. Large sizes cost no
    // disk (sparse files).
    void File(const std::string& relative, std::uint64_t size = 0) const {
        const std::filesystem::path p = Path(relative);
        std::filesystem::create_directories(p.parent_path());
        { std::ofstream out(p, std::ios::binary); }
        std::filesystem::resize_file(p, size);
    }
    void Link(const std::string& target, const std::string& relative) const {
        std::filesystem::create_symlink(target, Path(relative));
    }

private:
    std::string m_root;
};

}  // namespace qv2::test
