// SPDX-License-Identifier: GPL-3.0-or-later
// Files written whole or not at all: the old file kept and no temporary file
// left on every failure tried (a full disk as the file size limit, /dev/full,
// a folder where the file should go, a missing folder), rights and symbolic
// links kept on success, the pages of a set renamed only all together, and
// the Morse WAV file saved that way.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/file_writer.h"
#include "core/headroom.h"
#include "core/sound/wav.h"
#include "core/sound/wav_file.h"
#include "core/temporary_files.h"
#include "core/text.h"

using namespace lettrix;
namespace fs = std::filesystem;

namespace {

class FileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lettrix-file-writer-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    static std::string Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void Put(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // The names in the folder, hidden ones (a temporary file) included.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

// The file size limit of `ulimit -f`, with SIGXFSZ ignored: writes beyond it
// fail with EFBIG as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    rlimit old_{};
    void (*handler_)(int) = nullptr;
};

TEST_F(FileWriterTest, WritesAndReplacesKeepingRightsAndLinks) {
    const std::string file = path("a.txt");
    {
        FileWriter w(file);
        ASSERT_TRUE(w.Open());
        EXPECT_FALSE(fs::exists(file));  // nothing at the name before the commit
        ASSERT_TRUE(w.Write("neu"));
        ASSERT_TRUE(w.Commit());
    }
    EXPECT_EQ(Read(file), "neu");
    ::chmod(file.c_str(), 0640);
    ::symlink("a.txt", path("link").c_str());
    {
        FileWriter w(path("link"));
        ASSERT_TRUE(w.Write("ersetzt") && w.Commit());
    }
    EXPECT_TRUE(fs::is_symlink(path("link")));
    EXPECT_EQ(Read(file), "ersetzt");
    struct stat st {};
    ::stat(file.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Not committed: no file, no temporary file.
    { FileWriter(path("b.txt")).Write("halb"); }
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "link"}));
}

TEST_F(FileWriterTest, FailuresKeepTheOldFileAndLeaveNothing) {
    const std::string file = path("alt.txt");
    fs::create_directory(path("ordner"));
    struct Case {
        std::string target;
        std::size_t limit;  // file size limit in bytes, 0 for none
        int error;
    };
    const Case cases[] = {
        {file, 100, EFBIG},                  // the disk's end
        {path("ordner"), 0, EISDIR},         // a folder where the file should go
        {path("fehlt/neu.txt"), 0, ENOENT},  // no such folder
        {"/dev/full", 0, ENOSPC},            // a device, written in place
    };
    const std::string big(64 * 1024, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Put(file, "alt");
        FileWriter w(c.target);
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (c.limit > 0) limit = std::make_unique<FileSizeLimit>(c.limit);
            EXPECT_FALSE(w.Open() && w.Write(big) && w.Write(big) && w.Commit());
        }
        EXPECT_EQ(w.error(), c.error);
        EXPECT_FALSE(w.Commit());  // a failed file stays failed
        EXPECT_EQ(Read(file), "alt");
        EXPECT_EQ(Names(), (std::vector<std::string>{"alt.txt", "ordner"}));
    }
    // A device that takes everything is written in place, not replaced.
    FileWriter null("/dev/null");
    EXPECT_TRUE(null.Write(big) && null.Commit());
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A read-only file stays as it is, as it would when written in place. Root
// may write any file, so the case needs another user.
TEST_F(FileWriterTest, ReadOnlyFileNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write a read-only file";
    const std::string file = path("fest.txt");
    Put(file, "alt");
    ::chmod(file.c_str(), 0444);
    FileWriter w(file);
    EXPECT_FALSE(w.Write("neu") && w.Commit());
    EXPECT_EQ(w.error(), EACCES);
    EXPECT_EQ(Read(file), "alt");
}

TEST_F(FileWriterTest, PagesAppearTogetherOrNotAtAll) {
    auto pages = [&](int count) {
        std::vector<FileWriter> files;
        for (int i = 1; i <= count; ++i) {
            files.emplace_back(path("s-" + std::to_string(i) + ".png"));
            files.back().Write("Seite " + std::to_string(i));
        }
        return files;
    };
    std::vector<FileWriter> whole = pages(3);
    EXPECT_EQ(CommitTogether(whole), nullptr);
    EXPECT_EQ(Read(path("s-3.png")), "Seite 3");
    fs::remove_all(dir_ / "s-2.png");
    fs::remove_all(dir_ / "s-3.png");

    // The third page's name is a folder: no page appears, the first keeps
    // its old content.
    fs::create_directory(path("s-3.png"));
    std::vector<FileWriter> broken = pages(3);
    const FileWriter* failed = CommitTogether(broken);
    ASSERT_EQ(failed, &broken[2]);
    EXPECT_EQ(failed->error(), EISDIR);
    EXPECT_EQ(Names(), (std::vector<std::string>{"s-1.png", "s-3.png"}));
    EXPECT_EQ(Read(path("s-1.png")), "Seite 1");
}

// What a signal handler removes: the temporary files of the writers still
// open or finished, never a file already renamed into place.
TEST_F(FileWriterTest, SignalRemovesOnlyOpenTemporaries) {
    Put(path("alt.txt"), "alt");
    FileWriter open(path("offen.txt"));
    FileWriter finished(path("alt.txt"));
    FileWriter committed(path("fertig.txt"));
    for (FileWriter* file : {&open, &finished, &committed}) ASSERT_TRUE(file->Write("neu"));
    ASSERT_TRUE(finished.Finish());
    ASSERT_TRUE(committed.Commit());
    EXPECT_EQ(Names().size(), 4U);  // two temporary files beside alt and fertig
    RemoveRegisteredTemporaries();
    EXPECT_EQ(Names(), (std::vector<std::string>{"alt.txt", "fertig.txt"}));
    EXPECT_EQ(Read(path("alt.txt")), "alt");
    EXPECT_EQ(Read(path("fertig.txt")), "neu");
}

// The window and lettrix-cli save the Morse sound this way.
TEST_F(FileWriterTest, MorseWavSavedWholeOrNotAtAll) {
    const std::string file = path("sos.wav");
    const sound::MorseSoundSettings settings;
    ASSERT_EQ(sound::SaveMorseWav(file, "SOS", settings), 0);
    const std::string wav = Read(file);
    EXPECT_EQ(wav.size(), sound::kWavHeaderSize + 2 * sound::MeasureMorseSound("SOS", settings).samples);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    {
        FileSizeLimit limit(wav.size() / 2);
        EXPECT_EQ(sound::SaveMorseWav(file, "SOS SOS", settings), EFBIG);
    }
    EXPECT_EQ(Read(file), wav);
    EXPECT_EQ(sound::SaveMorseWav("/dev/full", "SOS", settings), ENOSPC);
    EXPECT_EQ(Names(), std::vector<std::string>{"sos.wav"});
}

TEST(FileErrorReason, InTheUsersWords) {
    EXPECT_EQ(FileErrorReason(ENOSPC), "kein Platz mehr auf dem Datentr\xE4ger");
    EXPECT_EQ(FileErrorReason(EACCES), "keine Zugriffsrechte");
    EXPECT_EQ(FileErrorReason(ENOENT), "die Datei oder den Ordner gibt es nicht");
    EXPECT_EQ(FileErrorReason(EISDIR), "das ist ein Ordner");
    EXPECT_EQ(FileErrorReason(4242), "Systemfehler 4242");
}

TEST(Headroom, AskedWithoutTaking) {
    EXPECT_TRUE(AddressSpaceFree(std::size_t{1} << 20));
    // More than any 64-bit address space holds.
    EXPECT_FALSE(AddressSpaceFree(std::size_t{1} << 62));
}

TEST(VisibleText, ControlAndUndefinedCharactersNamed) {
    using namespace std::string_literals;
    EXPECT_EQ(VisibleText("morse\r.bmp"), "morse^M.bmp");
    EXPECT_EQ(VisibleText("a\0b\n\x7F"s), "a^@b^J^?");
    EXPECT_EQ(VisibleText("flag\x81.bmp"), "flagU+0081.bmp");
    EXPECT_EQ(VisibleText("Gr\xFC\xDF"
                          "e \x80"),
              "Gr\xFC\xDF"
              "e \x80");  // printable Windows-1252 stays
}

}  // namespace
