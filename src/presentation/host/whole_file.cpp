#include "presentation/host/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>

namespace shootz {

namespace {

[[noreturn]] void cannotWrite(const std::string& path, int error) {
    throw std::runtime_error("cannot write " + path + ": " + std::strerror(error ? error : EIO));
}

}  // namespace

// Hidden (no output name starts with a dot) and short enough for any folder.
std::string temporaryPathFor(const std::string& path) {
    static std::mt19937_64 salt{std::random_device{}()};
    static std::uint64_t serial = 0;
    const std::filesystem::path target(path);
    const std::string name = "." + target.filename().string().substr(0, 40) + "." + std::to_string(::getpid()) + "-" +
                             std::to_string(++serial) + "-" + std::to_string(salt() % 1'000'000'000) + ".part";
    return (target.parent_path() / name).string();
}

namespace {

// Writes everything, through short writes and signals; false with errno set.
bool writeAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

void writeWholeFile(const std::string& path, std::string_view contents) {
    std::string temporary;
    int fd = -1;
    while (fd < 0) {
        temporary = temporaryPathFor(path);
        // 0666 less the umask, as any new file.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) cannotWrite(path, errno);
    }
    bool done = writeAll(fd, contents);
    int error = done ? 0 : errno;
    // A full disk may show only when the file is closed.
    if (::close(fd) != 0 && done) {
        done = false;
        error = errno;
    }
    if (done && ::rename(temporary.c_str(), path.c_str()) != 0) {
        done = false;
        error = errno;
    }
    if (!done) {
        ::unlink(temporary.c_str());
        cannotWrite(path, error);
    }
}

}  // namespace shootz
