// file.cpp -- whole files read with a size cap
#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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

}  // namespace plat
