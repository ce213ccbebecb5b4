// Kills a writer process at random moments and checks that every write it acknowledged is in the
// save afterwards and that the file is consistent.
#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "engine/base/Log.h"
#include "engine/storage/Database.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {
namespace {

using storagetest::TempDirectory;

constexpr int kRounds = 15;
constexpr int kShortestDelayMs = 5;
constexpr int kLongestDelayMs = 80;
// Generous: a writer under AddressSanitizer needs a moment to start.
constexpr int kStartTimeoutMs = 10000;

class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor = -1) : descriptor_(descriptor) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return descriptor_; }
    void Close() {
        if (descriptor_ >= 0) {
            close(descriptor_);
            descriptor_ = -1;
        }
    }

private:
    int descriptor_;
};

struct WriterRound {
    std::vector<int> acknowledged;
    bool killed = false;
    std::string failure;
};

// Appends the complete lines of output to acknowledged; a partial last line stays in pending.
void TakeLines(std::string& pending, std::vector<int>& acknowledged) {
    std::size_t start = 0;
    for (std::size_t end = pending.find('\n'); end != std::string::npos;
         end = pending.find('\n', start)) {
        acknowledged.push_back(std::stoi(pending.substr(start, end - start)));
        start = end + 1;
    }
    pending.erase(0, start);
}

// Reads what is available within timeoutMs; returns false at end of output.
bool ReadSome(int descriptor, int timeoutMs, std::string& pending) {
    pollfd request{descriptor, POLLIN, 0};
    if (poll(&request, 1, timeoutMs) <= 0) {
        return true;
    }
    char buffer[4096];
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count <= 0) {
        return false;
    }
    pending.append(buffer, static_cast<std::size_t>(count));
    return true;
}

// Starts the writer at index first, lets it write for delay after its first acknowledgement,
// kills it with SIGKILL and collects every index it acknowledged.
WriterRound RunWriter(const std::filesystem::path& database, int first,
                      std::chrono::milliseconds delay) {
    WriterRound round;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        round.failure = "pipe failed";
        return round;
    }
    FileDescriptor readEnd(ends[0]);
    FileDescriptor writeEnd(ends[1]);
    const std::string path = database.string();
    const std::string start = std::to_string(first);
    char* const arguments[] = {const_cast<char*>(DELVE_STORAGE_CRASH_WRITER),
                               const_cast<char*>(path.c_str()), const_cast<char*>(start.c_str()),
                               nullptr};
    const pid_t child = fork();
    if (child < 0) {
        round.failure = "fork failed";
        return round;
    }
    if (child == 0) {
        // Only async-signal-safe calls between fork and exec.
        dup2(writeEnd.Get(), STDOUT_FILENO);
        execv(DELVE_STORAGE_CRASH_WRITER, arguments);
        _exit(127);
    }
    writeEnd.Close();

    std::string pending;
    bool open = true;
    const auto startDeadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (open && round.acknowledged.empty() && std::chrono::steady_clock::now() < startDeadline) {
        open = ReadSome(readEnd.Get(), 50, pending);
        TakeLines(pending, round.acknowledged);
    }
    const auto killTime = std::chrono::steady_clock::now() + delay;
    while (open && std::chrono::steady_clock::now() < killTime) {
        open = ReadSome(readEnd.Get(), 1, pending);
    }
    kill(child, SIGKILL);
    while (ReadSome(readEnd.Get(), -1, pending)) {
    }
    TakeLines(pending, round.acknowledged);

    int status = 0;
    waitpid(child, &status, 0);
    round.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!round.killed) {
        round.failure = fmt::format("the writer ended on its own with status {}", status);
    } else if (round.acknowledged.empty()) {
        round.failure = "the writer acknowledged nothing before it was killed";
    }
    return round;
}

TEST(StorageCrashTest, KillingTheWriterLosesNoAcknowledgedWrite) {
    TempDirectory folder;
    const std::filesystem::path path = folder.File("save.db");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(fmt::format("seed {}", seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(kShortestDelayMs, kLongestDelayMs);

    std::vector<int> acknowledged;
    int next = 0;
    for (int round = 0; round < kRounds; ++round) {
        const WriterRound result =
            RunWriter(path, next, std::chrono::milliseconds(delayMs(random)));
        ASSERT_TRUE(result.failure.empty()) << "round " << round << ": " << result.failure;
        for (std::size_t i = 0; i < result.acknowledged.size(); ++i) {
            ASSERT_EQ(result.acknowledged[i], next + static_cast<int>(i));
        }
        acknowledged.insert(acknowledged.end(), result.acknowledged.begin(),
                            result.acknowledged.end());
        // The index after the last acknowledged one may be half written; the next round
        // rewrites it with the same values.
        next = acknowledged.back() + 1;
    }

    LogCapture log;
    Database database(path);
    KeyValueStore store(database);
    EXPECT_EQ(database.IntegrityCheck(), "ok");
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Joined();
    EXPECT_TRUE(folder.EntriesStartingWith("save.db.corrupt").empty());
    int missing = 0;
    for (int i : acknowledged) {
        // fmt rather than std::string concatenation: g++ 12 at -O3 reports a false -Wrestrict.
        const bool intact = store.Load(fmt::format("k{}", i), -1) == i &&
                            store.Load(fmt::format("s{}", i), "") == fmt::format("value {}", i);
        missing += intact ? 0 : 1;
    }
    EXPECT_EQ(missing, 0) << "of " << acknowledged.size() << " acknowledged writes";
}

}  // namespace
}  // namespace engine
