// files.h -- files the tests read and write: whole files, folders, small PNG pictures and WAV sounds;
// and work done in a child process that a hang or a runaway allocation cannot take down, with its
// peak resident memory
#pragma once
#include <dirent.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

inline bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The whole file; empty when it cannot be read.
inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the file afresh.
inline void WriteBytes(const std::string& path, const void* bytes, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(out.good()) << "cannot write " << path;
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}
inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteBytes(path, bytes.data(), bytes.size());
}
inline void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, text.data(), text.size());
}

// Makes each folder in turn (parents before their children); one that exists is kept.
inline void MakeDirs(std::initializer_list<std::string> dirs) {
    for (const std::string& dir : dirs) mkdir(dir.c_str(), 0755);
}

// A w x h RGBA picture as a PNG file.
inline void WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
    ASSERT_TRUE(stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) << path;
}

// A RIFF/WAVE file: 16-bit mono PCM at 8000 Hz with `frames` frames, or another format tag.
inline std::vector<uint8_t> Wav(int frames, int format = 1) {
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    u32(36 + 2 * frames);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(static_cast<uint16_t>(format));
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    tag("data");
    u32(2 * frames);
    for (int i = 0; i < frames; ++i) u16(static_cast<uint16_t>(i * 300));
    return b;
}
inline void WriteWav(const std::string& path, int frames) { WriteBytes(path, Wav(frames)); }

// The names in a folder, "." and ".." left out, sorted.
inline std::vector<std::string> FolderEntries(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// While it lives, no file this process writes can grow past `bytes`: such a write fails instead of
// raising SIGXFSZ. Unlike file permissions, this stops root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = old_;
        lower.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &lower), 0);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when it cannot be read.
inline long StatusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string key;
    long value = 0;
    std::string unit;
    while (in >> key) {
        if (key == std::string(field) + ":") return in >> value ? value : -1;
        std::getline(in, unit);
    }
    return -1;
}

// Starts the peak resident memory (VmHWM) again from the present; false where the system can't.
inline bool ResetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return out.good() && StatusKiB("VmHWM") >= 0;
}

// How far the peak resident memory rose above the present while `work` ran, in KiB.
template <class Work>
long PeakRiseKiB(Work work) {
    long before = StatusKiB("VmRSS");
    work();
    return StatusKiB("VmHWM") - before;
}

// Limits of a child process: a watchdog that ends a child that hangs, generous so that a loaded
// machine never trips it, and how far the child's address space may grow.
constexpr unsigned kChildWatchdogSeconds = 60;
constexpr size_t kChildMemoryMiB = 256;
struct ChildLimits {
    unsigned watchdogSeconds = kChildWatchdogSeconds;
    size_t memoryMiB = kChildMemoryMiB;
};

// A forked child process running `body`.
class Child {
public:
    explicit Child(const std::function<std::string()>& body, ChildLimits limits = {}) : limits_(limits) {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            alarm(limits.watchdogSeconds);
            LimitGrowth(limits.memoryMiB);
            std::string result;
            try {
                result = body();
            } catch (const std::exception& e) {
                result = std::string("threw ") + e.what();
            }
            for (size_t at = 0; at < result.size();) {
                ssize_t n = write(fds[1], result.data() + at, result.size() - at);
                if (n <= 0) break;
                at += static_cast<size_t>(n);
            }
            _exit(0);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            return;
        }
        pid_ = pid;
        out_ = fds[0];
    }
    ~Child() { Wait(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Whether the child has ended, without waiting for it.
    bool Ended() {
        if (pid_ < 0 || ended_) return true;
        ended_ = waitpid(pid_, &status_, WNOHANG) == pid_;
        return ended_;
    }

    // Waits for the child to end and gives what its body returned: "" for success, else what went
    // wrong; or why the child gave no answer (its watchdog or another signal ended it).
    std::string Wait() {
        if (waited_) return result_;
        waited_ = true;
        if (pid_ < 0) return result_ = "could not start a child process";
        std::string text;
        char buf[512];
        for (ssize_t n; (n = read(out_, buf, sizeof buf)) != 0;) {
            if (n > 0) text.append(buf, static_cast<size_t>(n));
            else if (errno != EINTR) break;
        }
        close(out_);
        while (!ended_ && waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {}
        ended_ = true;
        if (WIFSIGNALED(status_) && WTERMSIG(status_) == SIGALRM)
            result_ = "no answer within " + std::to_string(limits_.watchdogSeconds) + " s";
        else if (WIFSIGNALED(status_))
            result_ = "ended by signal " + std::to_string(WTERMSIG(status_));
        else if (!WIFEXITED(status_) || WEXITSTATUS(status_) != 0)
            result_ = "exit code " + std::to_string(WEXITSTATUS(status_));
        else
            result_ = text;
        return result_;
    }

private:
    // The address space may grow by `mib` from what the child starts with: an allocation beyond
    // that fails at once, before it can take the machine's memory.
    static void LimitGrowth(size_t mib) {
        unsigned long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        if (pages == 0) return;
        rlimit lim{};
        getrlimit(RLIMIT_AS, &lim);
        rlim_t want = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t(mib) << 20);
        if (lim.rlim_max == RLIM_INFINITY || want < lim.rlim_max) lim.rlim_cur = want;
        setrlimit(RLIMIT_AS, &lim);
    }

    ChildLimits limits_;
    pid_t pid_ = -1;
    int out_ = -1;
    int status_ = 0;
    bool ended_ = false, waited_ = false;
    std::string result_;
};

// Runs `body` in a child process and gives what Child::Wait gives.
inline std::string InChild(const std::function<std::string()>& body, ChildLimits limits = {}) {
    return Child(body, limits).Wait();
}
