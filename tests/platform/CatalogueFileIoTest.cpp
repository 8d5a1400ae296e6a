/*
 * Saves, loads and rewrites catalogue files on a real file system and checks what is left there
 * after success and failure. The fixture gives each test an empty folder, and Sample builds
 * catalogues of a chosen size whose bytes SerializeCatalogue predicts. Several tests save a good
 * file, provoke a failure, then compare the file with its earlier bytes and count folder entries
 * to catch stray temporary files. Two tests fork, so that a limit or a kill strikes a child while
 * the parent inspects the disk.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>

#include "core/CatalogueDocument.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/CatalogueFiles.h"
#include "platform/sys/FileReplacement.h"

namespace {

namespace fs = std::filesystem;

class CatalogueFileIo : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time apart; tests within one
        // process share the folder and must run one after another.
        m_dir = fs::temp_directory_path() / ("qv2-io-" + std::to_string(::getpid()));
        // A crashed run may have left a folder under a reused process id, and the entry counts
        // need to start from zero.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Path(const char* name) const { return (m_dir / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The result depends on `files` alone, so two calls with the same number serialize alike.
    // Sample(3) is one disc with "file 0.txt" to "file 2.txt" and the size texts 0, 1 and 2.
    static CDiscList Sample(std::size_t files) {
        CDiscList list;
        list.EnsureSettings();
        auto disc = std::make_shared<CQVDisc>();
        disc->m_strNumber = "1";
        for (std::size_t i = 0; i < files; ++i) {
            CQVFileData f;
            f.m_strFileName = "file " + std::to_string(i) + ".txt";
            f.m_strFolder = "e:\\some folder\\";
            f.m_strSize = std::to_string(i);
            f.m_strDrive = "e:";
            disc->m_files.push_back(f);
        }
        list.Append(disc);
        return list;
    }
    // Counts direct children only: a subfolder is one entry, whatever it holds.
    std::size_t EntriesInDir() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()));
    }

    fs::path m_dir;
};

TEST_F(CatalogueFileIo, SaveAndLoadStreamLargeFiles) {
    const CDiscList list = Sample(200000);  // several read buffers long
    qv2::SaveCatalogueFile(list, Path("a.qvd"));
    const std::string bytes = Read(Path("a.qvd"));
    EXPECT_EQ(bytes, qv2::SerializeCatalogue(list));
    const auto back = qv2::LoadCatalogueFile(Path("a.qvd"));
    EXPECT_EQ(qv2::SerializeCatalogue(*back), bytes);
    EXPECT_EQ(EntriesInDir(), 1u);  // no temporary file left behind
}

TEST_F(CatalogueFileIo, ReadErrorsAreReported) {
    EXPECT_THROW(qv2::LoadCatalogueFile(Path("missing.qvd")), qv2::CatalogueIoError);
    // On Linux a folder can be opened for reading and fails only when it is read, so a successful
    // open does not prove that there is a file.
    EXPECT_THROW(qv2::LoadCatalogueFile(m_dir.string()), qv2::CatalogueIoError);
    Write(Path("empty.qvd"), "");
    const auto empty = qv2::LoadCatalogueFile(Path("empty.qvd"));
    EXPECT_TRUE(empty->empty());
    // Zero bytes mean an empty catalogue, not a damaged one, and it still comes back with three
    // settings entries.
    EXPECT_EQ(empty->m_pSettings.size(), 3u);

    const std::string good = qv2::SerializeCatalogue(Sample(3));
    // Half a file reads without any I/O error, so the fault has to come from parsing: a format
    // error here, an I/O error above.
    Write(Path("cut.qvd"), good.substr(0, good.size() / 2));
    EXPECT_THROW(qv2::LoadCatalogueFile(Path("cut.qvd")), qv2::CatalogueFormatError);
}

TEST_F(CatalogueFileIo, FailedSaveKeepsTheOldFile) {
    const std::string target = Path("keep.qvd");
    qv2::SaveCatalogueFile(Sample(1), target);
    const std::string before = Read(target);

    // A file size limit makes the write fail half-way, even for root.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit drops. An unprivileged process cannot raise a lowered hard limit again,
    // so the restore below would fail.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(qv2::SaveCatalogueFile(Sample(5000), target), qv2::CatalogueIoError);
    // The limit covers the whole process, so it is lifted at once; later tests in the same program
    // write far larger files.
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_EQ(Read(target), before);
    EXPECT_EQ(EntriesInDir(), 1u);
    EXPECT_THROW(qv2::SaveCatalogueFile(Sample(1), Path("no/such/folder/x.qvd")), qv2::CatalogueIoError);
}

// A rewrite writes while it reads: a source that turns out damaged, or missing, must
// still leave the target as it was and no temporary file behind.
TEST_F(CatalogueFileIo, RewriteReplacesTheTargetOnlyWithACompleteCopy) {
    const std::string source = Path("source.qvd"), target = Path("target.qvd");
    const std::string good = qv2::SerializeCatalogue(Sample(200000));
    Write(source, good);
    // Sample appends one disc with 200000 files and the result is 1, so the number returned does
    // not count files.
    EXPECT_EQ(qv2::RewriteCatalogueFile(source, target), 1u);
    EXPECT_EQ(Read(target), good);

    // With just the last 10 bytes gone, the damage shows only after nearly the whole copy has been
    // written.
    Write(source, good.substr(0, good.size() - 10));
    EXPECT_THROW(qv2::RewriteCatalogueFile(source, target), qv2::CatalogueFormatError);
    EXPECT_EQ(Read(target), good);
    EXPECT_THROW(qv2::RewriteCatalogueFile(Path("missing.qvd"), target), qv2::CatalogueIoError);
    EXPECT_THROW(qv2::RewriteCatalogueFile(m_dir.string(), target), qv2::CatalogueIoError);
    EXPECT_EQ(Read(target), good);
    EXPECT_THROW(qv2::RewriteCatalogueFile(target, Path("no/such/folder/x.qvd")), qv2::CatalogueIoError);
    EXPECT_EQ(EntriesInDir(), 2u);

    EXPECT_EQ(qv2::RewriteCatalogueFile(target, target), 1u);  // in place: reads the old version to the end
    EXPECT_EQ(Read(target), good);
    EXPECT_EQ(EntriesInDir(), 2u);
}

TEST_F(CatalogueFileIo, SaveKeepsPermissions) {
    const std::string target = Path("mode.qvd");
    qv2::SaveCatalogueFile(Sample(1), target);
    ::chmod(target.c_str(), 0640);
    // The save puts a new file in place, which would get default permissions unless the old mode
    // is carried over; 0640 differs from the usual 0644 and 0600.
    qv2::SaveCatalogueFile(Sample(2), target);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(CatalogueFileIo, SaveThroughALinkReplacesItsFinalTarget) {
    fs::create_directories(m_dir / "real");
    const std::string target = Path("real/data.qvd");
    qv2::SaveCatalogueFile(Sample(1), target);
    // The text of a relative link counts from the folder the link lies in, not from the working
    // directory.
    fs::create_symlink("real/data.qvd", m_dir / "middle.qvd");  // relative, two links deep
    fs::create_symlink(m_dir / "middle.qvd", m_dir / "cat.qvd");

    // The chain is cat.qvd, middle.qvd, real/data.qvd. Replacing anything but its end would turn a
    // link into a plain file.
    qv2::SaveCatalogueFile(Sample(3), Path("cat.qvd"));
    EXPECT_TRUE(fs::is_symlink(m_dir / "cat.qvd"));
    EXPECT_TRUE(fs::is_symlink(m_dir / "middle.qvd"));
    EXPECT_EQ(Read(target), qv2::SerializeCatalogue(Sample(3)));
    // The three are real, middle.qvd and cat.qvd; real is counted separately, since a temporary
    // file could also lie beside the final target.
    EXPECT_EQ(EntriesInDir(), 3u);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir / "real"), fs::directory_iterator()), 1);

    // A link to a file not there yet makes it.
    fs::create_symlink("real/new.qvd", m_dir / "dangling.qvd");
    qv2::SaveCatalogueFile(Sample(2), Path("dangling.qvd"));
    EXPECT_TRUE(fs::is_symlink(m_dir / "dangling.qvd"));
    EXPECT_EQ(Read(Path("real/new.qvd")), qv2::SerializeCatalogue(Sample(2)));

    fs::create_symlink("loop.qvd", m_dir / "loop.qvd");
    EXPECT_THROW(qv2::SaveCatalogueFile(Sample(1), Path("loop.qvd")), qv2::CatalogueIoError);
}

// A file-size limit ends a program with SIGXFSZ unless it is ignored; a save or an
// export gives the "File too large" error instead and leaves no file behind. Run in a
// child, whose signal and limit settings are its own.
TEST_F(CatalogueFileIo, FileSizeLimitIsAWriteErrorNotTheEnd) {
    const std::string target = Path("limit.qvd");
    // Both writers exceed the 4096-byte limit; the second sends 3 << 20 = 3145728 bytes through
    // the stream interface.
    const std::function<void()> writers[] = {
        [&] { qv2::SaveCatalogueFile(Sample(5000), target); },
        [&] {
            qv2::platform::WriteFileAtomically(target, [](std::ostream& out) { out << std::string(3 << 20, 'x'); });
        },
    };
    qv2::SaveCatalogueFile(Sample(1), target);
    const std::string before = Read(target);
    for (std::size_t i = 0; i < std::size(writers); ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // FailedSaveKeepsTheOldFile sets SIG_IGN in this process and a child inherits that.
            // Without the reset the child would survive even if the writer did nothing about the
            // signal.
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit small{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &small);
            try {
                writers[i]();
            } catch (const std::runtime_error& error) {
                // _exit keeps the child from running on into the parent's checks, TearDown and the
                // remaining tests. Status 0 is the expected error, 2 another message, 3 no error
                // at all.
                _exit(std::string(error.what()).find("File too large") != std::string::npos ? 0 : 2);
            }
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "writer " << i << " ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "writer " << i;
        EXPECT_EQ(Read(target), before) << "writer " << i;
        EXPECT_EQ(EntriesInDir(), 1u) << "writer " << i;
    }
}

// Killed while writing, a save leaves the old file and no temporary one: the new
// version has no name until it is complete.
TEST_F(CatalogueFileIo, KilledSaveLeavesNothingBehind) {
    const std::string target = Path("killed.qvd");
    qv2::SaveCatalogueFile(Sample(1), target);
    const std::string before = Read(target);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Using FileReplacement directly lets the child stop at a known point: 8 MiB written, the
        // replacement not yet completed.
        qv2::platform::FileReplacement file(target);
        const std::string bytes(1 << 20, 'x');
        for (int i = 0; i < 8; ++i)
            if (::write(file.Fd(), bytes.data(), bytes.size()) < 0) _exit(2);
        // The byte tells the parent that the data is written, so the kill cannot come too early;
        // pause then holds the child there.
        if (::write(ready[1], "r", 1) != 1) _exit(2);
        ::pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // SIGKILL cannot be caught, so no destructor cleaned up in the child. A temporary file with a
    // name would still be counted below.
    EXPECT_EQ(Read(target), before);
    EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(CatalogueFileIo, StampsTellVersionsApart) {
    const std::string target = Path("stamp.qvd");
    EXPECT_FALSE(qv2::CatalogueFileStamp(target));
    const qv2::FileStamp saved = qv2::SaveCatalogueFile(Sample(1), target);
    EXPECT_EQ(qv2::CatalogueFileStamp(target), saved);
    qv2::FileStamp read;
    // The stamps from the save, from the path and from the load must all agree.
    qv2::LoadCatalogueFile(target, &read);
    EXPECT_EQ(read, saved);
    EXPECT_NE(qv2::SaveCatalogueFile(Sample(1), target), saved);  // same bytes, a new file
}

TEST_F(CatalogueFileIo, DocumentKeepsItsCatalogueWhenLoadFails) {
    CCatalogueDocument doc(qv2::DiskCatalogueStorage());
    auto disc = std::make_shared<CQVDisc>();
    disc->m_strNumber = "7";
    doc.Discs().Append(disc);
    doc.SetCurrentDisc(*disc);
    doc.SetModifiedFlag();
    // The length 12 is given because the text holds null bytes. The literal is split before "CFoo"
    // since the C would otherwise be read as another hex digit.
    Write(Path("bad.qvd"), std::string("\x01\x00\xff\xff\x00\x00\x04\x00" "CFoo", 12));
    EXPECT_THROW(doc.LoadFrom(Path("bad.qvd")), qv2::CatalogueFormatError);
    // Disc, current disc and modified flag all survive, so a failed load must not touch the
    // document before the file has proved good.
    EXPECT_TRUE(doc.Discs().HasDisc("7"));
    EXPECT_EQ(doc.m_pCurrentDisc.m_strNumber, "7");
    EXPECT_TRUE(doc.IsModified());

    doc.SaveTo(Path("good.qvd"));
    EXPECT_FALSE(doc.IsModified());
    // Emptied first, so that disc 7 can only come back from the file.
    doc.DeleteContents();
    doc.LoadFrom(Path("good.qvd"));
    EXPECT_TRUE(doc.Discs().HasDisc("7"));
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
