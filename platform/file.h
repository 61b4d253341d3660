// file.h -- whole files read with a size cap, a file replaced atomically, and what killed
// replacements left behind removed
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Caps on what the loaders read, far above anything the game writes or ships, so that a wrong file
// (a device, a huge file, one that keeps growing) is turned away before it can take the memory.
constexpr size_t kStateFileCap = size_t(4) << 20;   // the longest state text is about 125 KB
constexpr size_t kImageFileCap = size_t(32) << 20;  // the largest picture is under 1 MB
constexpr size_t kSoundFileCap = size_t(64) << 20;  // sounds and tunes; the tune is about 0.6 MB

// Reads the whole of a regular file of at most `cap` bytes into *out. False, with *out empty, when
// the path names no regular file (missing, a folder, a pipe, a device, a socket), cannot be read, or
// holds more than `cap` bytes; the check is made on the opened file, which is opened without waiting
// for a writer, and no more than `cap` bytes are ever held, also when the file grows while read.
bool ReadFile(const std::string& path, size_t cap, std::vector<uint8_t>* out);

// Replaces the file at `path` with the bytes: they go to a new file of a unique name in the same
// folder (created exclusively, never through a symlink), are flushed to the disk and renamed over
// `path`, and then the folder is flushed. Readers and other writers see the old file or one whole
// new one, never a mixture. False when the file could not be replaced: the new file is then removed
// and the old one is untouched.
bool ReplaceFile(const std::string& path, const void* bytes, size_t size);

// Removes the new files that replacements of `path` left behind when their process was killed before
// the rename: every entry of its folder named exactly as ReplaceFile names them whose process id
// names no running process. A running process's file (this one's too) stays, as does every other
// name and anything in a subfolder. One scan of the folder; called once, at start-up. A leftover
// whose id a new process has taken stays until that process ends.
void RemoveLeftovers(const std::string& path);

}  // namespace plat
