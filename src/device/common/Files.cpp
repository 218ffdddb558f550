/*
 * Reads, replaces and sets aside whole files, reporting failure through return values: no value,
 * an error text or an empty path. Replacement goes through a temporary file and a rename, so the
 * target name holds either the old contents or the new.
 */
#include "device/common/Files.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace device {
namespace fs = std::filesystem;

std::optional<std::string> ReadWholeFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // Only the input stream is checked. Copying an empty file sets the fail bit on the output
    // stream, so testing that one would turn an empty file into a read error.
    if (in.bad()) return std::nullopt;
    return text.str();
}

std::string WriteFileAtomically(const fs::path& file, const std::string& contents) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) return "could not create " + file.parent_path().string() + ": " + ec.message();
    // The temporary file sits in the target's folder because a rename cannot cross file systems.
    // The process id keeps two processes from writing to the same one.
    const fs::path temp = file.string() + ".tmp-" + std::to_string(getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "could not write " + temp.string() + ": " + std::strerror(errno);
    size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        // A signal can interrupt a write before it stores anything; that is retried. A short write
        // just moves the start forward for the next round.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name pointing
    // at incomplete contents.
    const bool ok = written == contents.size() && ::fsync(fd) == 0;
    // The error text is taken before close, which may overwrite errno.
    const std::string failure = ok ? "" : std::strerror(errno);
    ::close(fd);
    if (!ok) {
        fs::remove(temp, ec);
        return "could not write " + file.string() + ": " + failure;
    }
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        return "could not replace " + file.string() + ": " + ec.message();
    }
    return {};
}

fs::path MoveAside(const fs::path& file, std::initializer_list<const char*> companions) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string stem = file.string() + ".corrupt-" + stamp;
    // A name counts as taken if it or one of its companion names exists, so the whole group can
    // share one new stem.
    const auto taken = [&](const std::string& name) {
        std::error_code ec;
        if (fs::exists(name, ec)) return true;
        for (const char* suffix : companions)
            if (fs::exists(name + suffix, ec)) return true;
        return false;
    };
    std::string target = stem;
    for (int n = 2; taken(target); ++n)
        target = stem + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(file, target, ec);
    // If the main file cannot be moved, the companions stay where they are. A failed companion
    // move further down does not change the result.
    if (ec) return {};
    for (const char* suffix : companions) {
        const fs::path companion = file.string() + suffix;
        if (fs::exists(companion, ec)) fs::rename(companion, target + suffix, ec);
    }
    return target;
}

} // namespace device
