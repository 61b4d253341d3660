// file.cpp -- whole files read with a size cap, and a file replaced atomically
#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>

namespace {

// Runs a system call again while a signal interrupts it.
template <class Call>
auto Retry(Call call) {
    decltype(call()) r;
    do r = call();
    while (r < 0 && errno == EINTR);
    return r;
}

// Reads an opened file that must be a regular one of at most `cap` bytes.
bool ReadRegular(int fd, size_t cap, std::vector<uint8_t>* out) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (st.st_size < 0 || static_cast<uintmax_t>(st.st_size) > cap) return false;
    out->resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < out->size()) {
        ssize_t n = Retry([&] { return read(fd, out->data() + got, out->size() - got); });
        if (n < 0) return false;
        if (n == 0) break;   // shrunk since it was measured
        got += static_cast<size_t>(n);
    }
    if (got < out->size()) {
        out->resize(got);
        return true;
    }
    // It may have grown since it was measured: read on to its end, but never past the cap.
    uint8_t more[4096];
    for (;;) {
        ssize_t n = Retry([&] { return read(fd, more, sizeof more); });
        if (n < 0) return false;
        if (n == 0) return true;
        size_t add = static_cast<size_t>(n);
        if (add > cap - out->size()) return false;
        if (out->size() + add > out->capacity()) out->reserve(std::min(cap, 2 * (out->size() + add)));
        out->insert(out->end(), more, more + add);
    }
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates a new file beside `path` for writing. A name that exists, a symlink or a file another
// program is writing, is never opened: another name is tried. The process id and a counter keep two
// programs and two saves apart; the clock makes the names hard to guess in advance.
int CreateBeside(const std::string& path, std::string* name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        struct timespec ts = {};
        clock_gettime(CLOCK_REALTIME, &ts);
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, ".%ld.%u.%lx.tmp", static_cast<long>(getpid()), counter++,
                      static_cast<unsigned long>(ts.tv_nsec));
        *name = path + suffix;
        int fd = Retry([&] { return open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666); });
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
    while (size > 0) {
        ssize_t n = Retry([&] { return write(fd, bytes, size); });
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

namespace plat {

bool ReadFile(const std::string& path, size_t cap, std::vector<uint8_t>* out) {
    out->clear();
    // Without O_NONBLOCK, opening a pipe would wait for a writer for good.
    int fd = Retry([&] { return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); });
    if (fd < 0) return false;
    bool ok = ReadRegular(fd, cap, out);
    close(fd);
    if (!ok) std::vector<uint8_t>().swap(*out);
    return ok;
}

bool ReplaceFile(const std::string& path, const void* bytes, size_t size) {
    std::string tmp;
    int fd = CreateBeside(path, &tmp);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, static_cast<const uint8_t*>(bytes), size);
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(tmp.c_str());
        return false;
    }
    // The rename is only lasting once the folder that records it is on the disk.
    int dir = Retry([&] { return open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

}  // namespace plat
