// picture_check.h -- any file loaded as a picture, checked: a picture the loader takes is within
// the cap and is what the whole-file decoder gives, and the row reader agrees with that decoder
// where it takes the file; shared by the stored-corpus test and the libFuzzer target
#pragma once
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/png.h"

namespace picturecheck {

// The backend's largest texture while checking: far above the small pictures worth fuzzing, and
// low enough that an input claiming a large picture of zeros costs milliseconds, not seconds.
constexpr int kTextureSide = 1024;

// Writes the bytes to the file `path` (an absolute path) and loads it as the game loads a picture,
// on `backend`, the framework's backend. Returns "" when all holds, else what went wrong.
inline std::string Check(const uint8_t* data, size_t size, const std::string& path, plat::HeadlessBackend& backend) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        const bool written = std::fwrite(data, 1, size, f) == size;
        if (std::fclose(f) != 0 || !written) return "cannot write " + path;
    } else {
        return "cannot write " + path;
    }
    plat::ResetImageCache();
    backend.textures.clear();
    backend.textureHashes.clear();
    backend.maxTextureSize = kTextureSide;
    const c_Image* image = bb_graphics_LoadImage2(String(path), 1, 1, 1, 0);

    plat::PngPicture whole;
    const bool decoded = plat::DecodePng(data, size, kTextureSide, &whole);
    const int w = whole.Width(), h = whole.Height();
    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (decoded && !plat::PictureFits(w, h, kTextureSide)) return "the whole-file decoder took a picture beyond the cap";
    if (!image && decoded) return "the loader left out a picture the whole-file decoder takes";

    // Where the row reader takes the file, its rows are the whole-file decoder's, before premultiplying.
    plat::PngRows rows;
    if (rows.Open(data, size, kTextureSide)) {
        if (!plat::PictureFits(rows.Width(), rows.Height(), kTextureSide)) return "the row reader opened a picture beyond the cap";
        std::vector<uint8_t> read(static_cast<size_t>(rows.Width()) * rows.Height() * 4);
        bool ok = true;
        for (int y = 0; ok && y < rows.Height(); y += 7)
            ok = rows.Read(std::min(7, rows.Height() - y), read.data() + static_cast<size_t>(y) * rows.Width() * 4);
        if (ok && !decoded) return "the row reader took a file the whole-file decoder refuses";
        if (ok && (rows.Width() != w || rows.Height() != h)) return "the row reader's size differs";
        if (ok && std::memcmp(read.data(), whole.Pixels(), read.size()) != 0) return "the row reader's pixels differ";
    }
    if (!image) return "";
    if (!decoded) return "the loader took a picture the whole-file decoder refuses";
    if (image->m_TexWidth != w || image->m_TexHeight != h || backend.textures.size() != 1)
        return "the texture's size is not the picture's";
    std::vector<uint8_t> premultiplied(whole.Pixels(), whole.Pixels() + pixels * 4);
    plat::Premultiply(premultiplied.data(), pixels);
    if (backend.textureHashes.back() != plat::TextureHash(premultiplied.data(), premultiplied.size()))
        return "the texture is not the picture, premultiplied";
    return "";
}

}  // namespace picturecheck
