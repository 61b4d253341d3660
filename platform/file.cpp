// file.cpp -- whole files read with a size cap, a file replaced atomically, and what killed
// replacements left behind removed
#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>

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

// What follows the replaced file's name in the name of its new file: the process id, a counter and
// the clock's nanoseconds in hex. Written by CreateBeside and read back by SaverOf, so that the
// clean-up only ever matches names a replacement makes.
constexpr char kNewFileSuffix[] = ".%ld.%u.%lx.tmp";

// Creates a new file beside `path` for writing. A name that exists, a symlink or a file another
// program is writing, is never opened: another name is tried. The process id and a counter keep two
// programs and two saves apart; the clock makes the names hard to guess in advance.
int CreateBeside(const std::string& path, std::string* name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        struct timespec ts = {};
        clock_gettime(CLOCK_REALTIME, &ts);
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, kNewFileSuffix, static_cast<long>(getpid()), counter++,
                      static_cast<unsigned long>(ts.tv_nsec));
        *name = path + suffix;
        int fd = Retry([&] { return open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666); });
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The process that made `name` as the new file of a replacement of the file named `base`, or 0 when
// `name` is not exactly such a name. The fields are read with the suffix's own format and written
// back with it: the name must come out the same, so a sign, a blank, a leading zero, "0x", upper-case
// hex, a value out of range or anything before or after is no match.
pid_t SaverOf(const char* name, const std::string& base) {
    if (std::strncmp(name, base.c_str(), base.size()) != 0) return 0;
    const char* suffix = name + base.size();
    long pid = 0;
    unsigned counter = 0;
    unsigned long ns = 0;
    if (std::sscanf(suffix, kNewFileSuffix, &pid, &counter, &ns) != 3) return 0;
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return 0;
    char again[64];
    std::snprintf(again, sizeof again, kNewFileSuffix, pid, counter, ns);
    return std::strcmp(suffix, again) == 0 ? static_cast<pid_t>(pid) : 0;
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

// One pass over the folder. Each entry is unlinked by its name in the folder that was read, so a
// symlink goes itself and its target stays; a folder of such a name cannot be unlinked and stays.
// Entries go while the scan goes on, which leaves open only whether a removed one is listed again.
void RemoveLeftovers(const std::string& path) {
    DIR* dir = opendir(FolderOf(path).c_str());
    if (!dir) return;
    const std::string base = path.substr(path.rfind('/') + 1);   // npos + 1 is 0: the whole path
    while (const dirent* entry = readdir(dir)) {
        pid_t saver = SaverOf(entry->d_name, base);
        // EPERM: the process runs under another user; only ESRCH says that none has the id.
        if (saver > 0 && kill(saver, 0) != 0 && errno == ESRCH) unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

}  // namespace plat
