// The file layer's writes under injected faults: every system call of a write failed in turn,
// a kill between write and rename, a full disk in the middle of an append.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/file_calls.h"
#include "platform/files.h"
#include "support/failing_calls.h"

namespace zg::test {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder named after it, and the fixture collects every line the write
// functions report. A test puts a known file in place, runs a write while FailingCalls breaks one
// system call, then compares the file's content, the names left in the folder and the reports.
class SafeWrite : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("zg_safe_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that died may have left this folder behind, and its files would show up in
        // Names().
        fs::remove_all(root);
        fs::create_directories(root);
        SetWriteFailureReporter([this](const std::string& line) { reports.push_back(line); });
    }
    void TearDown() override {
        // The installed reporter captures this fixture by pointer, so it must be replaced before
        // the fixture is destroyed.
        SetWriteFailureReporter({});
        fs::remove_all(root);
    }
    // Binary mode keeps \r\n as written. The stream is a temporary, so the file is closed by the
    // end of the statement and complete before the write under test starts.
    static void Put(const fs::path& p, const std::string& content) {
        std::ofstream(p, std::ios::binary) << content;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The order is whatever the directory iterator gives, so a test expecting more than one name
    // has to sort first.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(root)) names.push_back(e.path().filename().string());
        return names;
    }
    fs::path root;
    std::vector<std::string> reports;
};

TEST_F(SafeWrite, EveryFailedCallLeavesTheEarlierOrTheNewFileWholeAndIsTold) {
    const fs::path file = root / "userdata.txt";
    const std::string before = "begin\r\nend\r\n", after = "begin\r\nhall1\r\nend\r\n";
    const auto write = [&] { return WriteFileWhole(file, after); };
    Put(file, before);
    const auto faults = EveryFault(write, ENOSPC);
    // The temporary and the folder are each opened, synced and closed; one write, one rename.
    ASSERT_EQ(faults.size(), 8u);
    for (const auto& fault : faults) {
        SCOPED_TRACE(std::string(CallName(fault.call)) + " #" + std::to_string(fault.nth));
        // An earlier round may have ended with the new content in place, so each round starts
        // again from the old one.
        Put(file, before);
        reports.clear();
        bool written = false;
        {
            // The inner scope ends the injection before the checks, which need working calls to
            // read the file and the folder.
            FailingCalls failing(fault);
            written = write();
            // A fault that never struck would let the round pass without testing anything.
            ASSERT_TRUE(failing.Struck());
        }
        // Once renamed, the new file stands: only the folder's sync can still fail.
        EXPECT_EQ(Read(file), written ? after : before);
        EXPECT_EQ(Names(), std::vector<std::string>{"userdata.txt"}) << "no temporary file left";
        // The second close is the folder's, made after the rename. Its failure is expected to go
        // unreported, while each of the other seven faults must give exactly one report.
        const bool folderClose = fault.call == Call::Close && fault.nth == 2;
        if (folderClose) {
            EXPECT_TRUE(reports.empty());
            continue;
        }
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find(file.string()), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find(std::string(CallName(fault.call)) + " failed"), std::string::npos)
            << reports[0];
        EXPECT_NE(reports[0].find(std::strerror(ENOSPC)), std::string::npos) << reports[0];
    }
}

TEST_F(SafeWrite, AKillBeforeTheRenameLeavesTheEarlierFileAndTheNextWriteClearsTheTemporary) {
    const fs::path file = root / "preferences.txt";
    Put(file, "Off\r\n");
    // This name shares the temporary's prefix but ends in letters instead of a process number, so
    // the clean-up has to leave it alone.
    Put(root / "preferences.txt.tmpnotes", "not ours");
    {
        FailingCalls killing({Call::Rename, 1, 0, true});
        // The exception stands in for the death of the process: the temporary must stay on disk,
        // fully written, and the target untouched.
        EXPECT_THROW(WriteLinesWhole(file, {"On"}), Killed);
    }
    EXPECT_EQ(Read(file), "Off\r\n") << "what the next start reads";
    const fs::path leftover = root / ("preferences.txt.tmp" + std::to_string(::getpid()));
    EXPECT_EQ(Read(leftover), "On\r\n");
    // A temporary of another (killed) process is cleared as well.
    fs::rename(leftover, root / "preferences.txt.tmp4242");

    ASSERT_TRUE(WriteLinesWhole(file, {"On"}));
    EXPECT_EQ(Read(file), "On\r\n");
    std::vector<std::string> names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"preferences.txt", "preferences.txt.tmpnotes"}));
}

TEST_F(SafeWrite, AnAppendGoesInWholeOrNotAtAll) {
    const fs::path file = root / "session1.txt";
    const std::string before = "B\r\nmm\r\nmm\r\n0\r\n1\r\n2\r\nE\r\n";
    const std::string record = "B\r\nmc\r\nmc\r\n3\r\n40\r\n50\r\nE\r\n";
    struct Case {
        const char* name;
        FailingCalls::Fault fault;
    };
    // The record is 25 bytes, so at eight bytes a call it needs four writes. When the third fails,
    // 16 bytes are already in the file and have to be taken out again.
    const Case cases[] = {
        {"the disk fills after a part went in", {Call::Write, 3, ENOSPC}},
        {"the file cannot be opened", {Call::Open, 1, EACCES}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(file, before);
        reports.clear();
        {
            // Eight bytes a call: the record takes several writes.
            FailingCalls failing(c.fault, 8);
            EXPECT_FALSE(AppendWhole(file, record));
            EXPECT_TRUE(failing.Struck());
        }
        EXPECT_EQ(Read(file), before) << "no half record";
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find(file.string()), std::string::npos) << reports[0];
        EXPECT_NE(
            reports[0].find(std::string(CallName(c.fault.call)) + " failed: " + std::strerror(c.fault.error)),
            std::string::npos)
            << reports[0];
    }
    // With no fault injected, the same append must succeed and keep the old content in front of
    // the record.
    Put(file, before);
    ASSERT_TRUE(AppendWhole(file, record));
    EXPECT_EQ(Read(file), before + record);
}

}  // namespace
}  // namespace zg::test
