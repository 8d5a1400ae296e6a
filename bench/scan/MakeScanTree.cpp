// Writes the fixture disc of the scan benchmark: FOLDERS folders (a two-level tree) with
// FILES files spread evenly over them. Files are sparse, so any size costs no disk.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s ROOT [FILES [FOLDERS]]\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    const long files = argc > 2 ? std::atol(argv[2]) : 100000;
    const long folders = argc > 3 ? std::atol(argv[3]) : 5000;
    if (files < 0 || folders < 1) return 2;
    if (::mkdir(root.c_str(), 0755) != 0) {
        std::perror(root.c_str());
        return 1;
    }
    // About the square root of the folder count at the top, the rest below them.
    long top = 1;
    while (top * top < folders) ++top;
    long made = 0;
    unsigned long long seed = 12345;
    for (long t = 0; t < top && made < folders; ++t) {
        char name[64];
        std::snprintf(name, sizeof name, "/Album %03ld", t);
        const std::string topPath = root + name;
        ::mkdir(topPath.c_str(), 0755);
        long below = (folders - top) / top + (t < (folders - top) % top ? 1 : 0);
        for (long s = -1; s < below && made < folders; ++s) {
            std::string folder = topPath;
            if (s >= 0) {
                std::snprintf(name, sizeof name, "/Disc %03ld", s);
                folder += name;
                ::mkdir(folder.c_str(), 0755);
            }
            const long count = files / folders + (made < files % folders ? 1 : 0);
            for (long f = 0; f < count; ++f) {
                std::snprintf(name, sizeof name, "/Track %05ld.mp3", f);
                const std::string file = folder + name;
                const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd < 0) {
                    std::perror(file.c_str());
                    return 1;
                }
                seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
                if (::ftruncate(fd, static_cast<off_t>((seed >> 33) % (12u << 20))) != 0) std::perror(file.c_str());
                ::close(fd);
            }
            ++made;
        }
    }
    std::printf("%ld folders, %ld files in %s\n", made, files, root.c_str());
    return 0;
}
