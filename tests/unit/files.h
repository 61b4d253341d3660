// files.h -- files the tests read and write: whole files, folders, small PNG pictures and WAV sounds
#pragma once
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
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
