// png_test.cpp -- PNG files decoded row by row give exactly what stb_image gives for the whole
// file, and every file the row reader stops on is left to stb_image
#include <stb_image.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "files.h"
#include "fixture.h"
#include "platform/graphics.h"
#include "platform/png.h"

namespace {

struct Chunk {
    std::string type;
    std::vector<uint8_t> data;
};

void Put32(std::vector<uint8_t>* out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out->push_back(static_cast<uint8_t>(v >> s));
}

// Signature, then each chunk with its length and checksum.
std::vector<uint8_t> Join(const std::vector<Chunk>& chunks) {
    std::vector<uint8_t> out = {137, 80, 78, 71, 13, 10, 26, 10};
    for (const Chunk& c : chunks) {
        Put32(&out, static_cast<uint32_t>(c.data.size()));
        size_t at = out.size();
        out.insert(out.end(), c.type.begin(), c.type.end());
        out.insert(out.end(), c.data.begin(), c.data.end());
        Put32(&out, static_cast<uint32_t>(crc32(0, out.data() + at, static_cast<uInt>(out.size() - at))));
    }
    return out;
}

Chunk Header(int w, int h, int type, int depth = 8, int interlace = 0) {
    Chunk c{"IHDR", {}};
    Put32(&c.data, static_cast<uint32_t>(w));
    Put32(&c.data, static_cast<uint32_t>(h));
    c.data.insert(c.data.end(), {static_cast<uint8_t>(depth), static_cast<uint8_t>(type), 0, 0,
                                 static_cast<uint8_t>(interlace)});
    return c;
}

// `rows` rows of `rowBytes` noise bytes, each after its filter type (0 to 4 in turn), compressed.
std::vector<uint8_t> Stream(int rows, size_t rowBytes) {
    std::vector<uint8_t> raw;
    uint32_t seed = 12345;
    for (int y = 0; y < rows; ++y) {
        raw.push_back(static_cast<uint8_t>(y % 5));
        for (size_t i = 0; i < rowBytes; ++i) {
            seed = seed * 1664525u + 1013904223u;
            raw.push_back(static_cast<uint8_t>(seed >> 24));
        }
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> z(size);
    compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6);
    z.resize(size);
    return z;
}

std::vector<Chunk> Split(const std::vector<uint8_t>& z, int parts) {
    std::vector<Chunk> out;
    size_t step = (z.size() + parts - 1) / parts;
    for (size_t at = 0; at < z.size(); at += step)
        out.push_back({"IDAT", std::vector<uint8_t>(z.begin() + at, z.begin() + std::min(z.size(), at + step))});
    return out;
}

constexpr int kW = 37, kH = 29;

// A kW x kH picture of `channels` (3 RGB, 4 RGBA) with its rows in `parts` data chunks.
std::vector<Chunk> Picture(int channels, int parts = 1, int rows = kH) {
    std::vector<Chunk> c = {Header(kW, kH, channels == 4 ? 6 : 2)};
    for (Chunk& d : Split(Stream(rows, static_cast<size_t>(kW) * channels), parts)) c.push_back(d);
    c.push_back({"IEND", {}});
    return c;
}

uint64_t Fnv(const uint8_t* p, size_t n) {
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < n; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    return hash;
}

}  // namespace

class PngTest : public HeadlessTest {
protected:
    // What the row reader makes of the file: true when it decodes every row and the rest of
    // the file, and then its pixels are stb_image's.
    static bool ReaderMatchesWholeDecode(const std::vector<uint8_t>& file) {
        plat::PngRows png;
        if (!png.Open(file.data(), file.size())) return false;
        std::vector<uint8_t> rows(static_cast<size_t>(png.Width()) * png.Height() * 4);
        bool ok = true;
        for (int y = 0; ok && y < png.Height(); y += 4)
            ok = png.Read(std::min(4, png.Height() - y), rows.data() + static_cast<size_t>(y) * png.Width() * 4);
        if (!ok) return false;
        int w = 0, h = 0, n = 0;
        stbi_uc* whole = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &n, 4);
        EXPECT_NE(whole, nullptr) << "the row reader took a file stb_image refuses";
        if (!whole) return true;
        EXPECT_EQ(w, png.Width());
        EXPECT_EQ(h, png.Height());
        EXPECT_EQ(std::memcmp(whole, rows.data(), rows.size()), 0) << "pixels differ";
        stbi_image_free(whole);
        return true;
    }

    // The loader's texture is stb_image's picture, premultiplied, or there is none when
    // stb_image has none.
    void ExpectLoaderGivesWholeDecode(const std::string& path, const std::vector<uint8_t>& file) {
        int w = 0, h = 0, n = 0;
        stbi_uc* whole = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &n, 4);
        size_t before = backend.textures.size();
        c_Image* image = bb_graphics_LoadImage2(String(path), 1, 1, 1, 0);
        if (!whole) {
            EXPECT_EQ(image, nullptr);
            EXPECT_EQ(backend.textures.size(), before);
            return;
        }
        ASSERT_NE(image, nullptr);
        plat::Premultiply(whole, static_cast<size_t>(w) * h);
        EXPECT_EQ(backend.textures.back(), std::make_pair(w, h));
        EXPECT_EQ(backend.textureHashes.back(), Fnv(whole, static_cast<size_t>(w) * h * 4));
        stbi_image_free(whole);
    }
};

TEST_F(PngTest, RowsMatchTheWholeDecodeAndDamagedFilesAreLeftToIt) {
    using Edit = std::function<void(std::vector<Chunk>&)>;
    using Bytes = std::function<void(std::vector<uint8_t>&)>;
    struct Case {
        const char* name;
        std::vector<Chunk> chunks;
        bool readerDecodes;
        Bytes bytes = nullptr;
    };
    auto edited = [](std::vector<Chunk> c, const Edit& edit) {
        edit(c);
        return c;
    };
    const std::vector<Case> cases = {
        {"rgba", Picture(4), true},
        {"rgb", Picture(3), true},
        {"data in three chunks, text between", edited(Picture(4, 3),
                                                      [](auto& c) { c.insert(c.begin() + 2, {"tEXt", {'a', 0, 'b'}}); }),
         true},
        {"empty data chunk first", edited(Picture(3), [](auto& c) { c.insert(c.begin() + 1, {"IDAT", {}}); }), true},
        {"more rows than the picture has", Picture(4, 2, kH + 3), true},
        {"chunk checksums wrong", Picture(4, 2), true, [](auto& b) {
             for (size_t at = 8; at + 12 <= b.size();) {
                 size_t length = static_cast<size_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
                 at += 12 + length;
                 b[at - 1] ^= 0xFF;
             }
         }},
        {"bytes after IEND", Picture(4), true, [](auto& b) { b.insert(b.end(), {1, 2, 3}); }},
        {"too few rows", Picture(4, 1, kH - 1), false},
        {"filter type 5", edited(Picture(4), [](auto& c) {
             std::vector<uint8_t> raw(static_cast<size_t>(kW) * 4 + 1, 7);
             raw[0] = 5;
             std::vector<uint8_t> rows;
             for (int y = 0; y < kH; ++y) rows.insert(rows.end(), raw.begin(), raw.end());
             uLongf size = compressBound(static_cast<uLong>(rows.size()));
             c[1].data.resize(size);
             compress2(c[1].data.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 6);
             c[1].data.resize(size);
         }),
         false},
        {"stream cut short", edited(Picture(4), [](auto& c) { c[1].data.resize(c[1].data.size() / 2); }), false},
        {"file cut in the data", Picture(4), false, [](auto& b) { b.resize(b.size() - 40); }},
        {"no IEND", edited(Picture(4), [](auto& c) { c.pop_back(); }), false},
        {"stream checksum wrong", edited(Picture(4), [](auto& c) { c[1].data.back() ^= 0x55; }), false},
        {"transparency chunk", edited(Picture(3), [](auto& c) { c.insert(c.begin() + 1, {"tRNS", {0, 1, 0, 2, 0, 3}}); }),
         false},
        {"palette in a true-colour picture",
         edited(Picture(4), [](auto& c) { c.insert(c.begin() + 1, {"PLTE", {1, 2, 3}}); }), false},
        {"unknown critical chunk after the data",
         edited(Picture(4), [](auto& c) { c.insert(c.end() - 1, {"ABCD", {1}}); }), false},
        {"16 bits per channel", edited(Picture(4), [](auto& c) {
             c[0] = Header(kW, kH, 6, 16);
             c[1].data = Stream(kH, static_cast<size_t>(kW) * 8);
         }),
         false},
        {"interlaced", edited(Picture(4), [](auto& c) { c[0] = Header(kW, kH, 6, 8, 1); }), false},
        {"greyscale", edited(Picture(4), [](auto& c) {
             c[0] = Header(kW, kH, 0);
             c[1].data = Stream(kH, kW);
         }),
         false},
    };
    ScratchData();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = Join(c.chunks);
        if (c.bytes) c.bytes(file);
        EXPECT_EQ(ReaderMatchesWholeDecode(file), c.readerDecodes);
        std::string name = "case" + std::to_string(n++) + ".png";
        WriteBytes(WorkDir() + "/data/" + name, file);
        ExpectLoaderGivesWholeDecode(name, file);
    }
}

TEST_F(PngTest, TheGamesPicturesLoadAsTheWholeDecodeGivesThem) {
    for (const char* name : {"541/menu.png", "541/tiles.png", "541/gfx.png", "common/bandwidth.png",
                             "common/circle.png", "common/KIVOLogo.png"}) {
        SCOPED_TRACE(name);
        ExpectLoaderGivesWholeDecode(name, ReadBytes(std::string(ZORB_DATA_DIR) + "/" + name));
    }
}
