// png_test.cpp -- PNG files decoded row by row give exactly what stb_image gives for the whole
// file, every file the row reader stops on is left to the whole-file decoder, and pictures beyond
// the cap, other formats and decompression bombs leave the slot empty, promptly, in little memory
#include <stb_image.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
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

// A zlib stream of `size` zero bytes, about a thousandth as long. Deflated after a full flush,
// 1 MiB of zeros gives the same bytes whatever came before, so that piece is made once and repeated;
// the checksum at the end is the one of `size` zeros.
std::vector<uint8_t> ZeroStream(uint64_t size) {
    constexpr size_t kPiece = size_t(1) << 20;
    static const std::vector<uint8_t> zeros(kPiece, 0);
    z_stream z{};
    deflateInit(&z, 9);
    auto run = [&](size_t n, int flush) {
        std::vector<uint8_t> got;
        uint8_t buf[1 << 14];
        z.next_in = const_cast<uint8_t*>(zeros.data());
        z.avail_in = static_cast<uInt>(n);
        do {
            z.next_out = buf;
            z.avail_out = sizeof buf;
            deflate(&z, flush);
            got.insert(got.end(), buf, buf + (sizeof buf - z.avail_out));
        } while (z.avail_out == 0);
        return got;
    };
    std::vector<uint8_t> out = run(0, Z_FULL_FLUSH);
    const std::vector<uint8_t> piece = run(kPiece, Z_FULL_FLUSH);
    EXPECT_EQ(run(kPiece, Z_FULL_FLUSH), piece) << "a flushed piece depends on what came before";
    for (uint64_t i = 0; i < size / kPiece; ++i) out.insert(out.end(), piece.begin(), piece.end());
    std::vector<uint8_t> tail = run(static_cast<size_t>(size % kPiece), Z_FINISH);
    deflateEnd(&z);
    const uint32_t adler = static_cast<uint32_t>(size % 65521) << 16 | 1;   // of `size` zeros
    for (int i = 0; i < 4; ++i) tail[tail.size() - 4 + i] = static_cast<uint8_t>(adler >> (24 - 8 * i));
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// A PNG of the header's kind whose image data is `size` zero bytes inflated: every row of filter
// type 0 and zero samples, then whatever is left over. A palette picture gets one colour; `extra`
// chunks go before the data.
std::vector<uint8_t> ZeroPng(uint32_t w, uint32_t h, int type, int depth, uint64_t size, int interlace = 0,
                             const std::vector<Chunk>& extra = {}) {
    std::vector<Chunk> c = {Header(static_cast<int>(w), static_cast<int>(h), type, depth, interlace)};
    if (type == 3) c.push_back({"PLTE", {10, 20, 30}});
    c.insert(c.end(), extra.begin(), extra.end());
    c.push_back({"IDAT", ZeroStream(size)});
    c.push_back({"IEND", {}});
    return Join(c);
}

// What the image data of a w x h picture inflates to: each row's filter type and bytes, in each of
// the seven passes when interlaced.
uint64_t RawSize(uint64_t w, uint64_t h, int channels, int depth, int interlace = 0) {
    if (!interlace) return ((w * channels * depth + 7) / 8 + 1) * h;
    const uint64_t x0[] = {0, 4, 0, 2, 0, 1, 0}, y0[] = {0, 0, 4, 0, 2, 0, 1};
    const uint64_t dx[] = {8, 8, 4, 4, 2, 2, 1}, dy[] = {8, 8, 8, 4, 4, 2, 2};
    uint64_t size = 0;
    for (int p = 0; p < 7; ++p) {
        uint64_t pw = (w + dx[p] - 1 - x0[p]) / dx[p], ph = (h + dy[p] - 1 - y0[p]) / dy[p];
        if (pw && ph) size += ((pw * channels * depth + 7) / 8 + 1) * ph;
    }
    return size;
}

void PutLe16(std::vector<uint8_t>* out, uint32_t v) {
    out->push_back(static_cast<uint8_t>(v));
    out->push_back(static_cast<uint8_t>(v >> 8));
}
void PutLe32(std::vector<uint8_t>* out, uint32_t v) {
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}
void PutBe16(std::vector<uint8_t>* out, uint32_t v) {
    out->push_back(static_cast<uint8_t>(v >> 8));
    out->push_back(static_cast<uint8_t>(v));
}
std::vector<uint8_t> Bytes(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

// The header of a file of another format that stb_image reads, claiming a w x h picture, and as
// little after it as the format needs for stb_image to allocate and fill the picture's memory.
std::vector<uint8_t> OtherFormat(const std::string& kind, uint32_t w, uint32_t h) {
    std::vector<uint8_t> b;
    if (kind == "TGA") {   // run-length true colour, 24 bits; one run, then the file ends
        b = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        PutLe16(&b, w);
        PutLe16(&b, h);
        b.insert(b.end(), {24, 0, 0xFF, 1, 2, 3});
    } else if (kind == "BMP") {   // 24 bits, no compression, no pixels
        b = Bytes("BM");
        PutLe32(&b, 54);
        PutLe32(&b, 0);
        PutLe32(&b, 54);
        PutLe32(&b, 40);
        PutLe32(&b, w);
        PutLe32(&b, h);
        PutLe16(&b, 1);
        PutLe16(&b, 24);
        for (int i = 0; i < 6; ++i) PutLe32(&b, 0);
    } else if (kind == "GIF") {   // the screen descriptor alone
        b = Bytes("GIF89a");
        PutLe16(&b, w);
        PutLe16(&b, h);
        b.insert(b.end(), {0, 0, 0});
    } else if (kind == "PSD") {   // RGB, 8 bits, raw, no pixels
        b = Bytes("8BPS");
        PutBe16(&b, 1);
        b.insert(b.end(), 6, 0);
        PutBe16(&b, 3);
        Put32(&b, h);
        Put32(&b, w);
        PutBe16(&b, 8);
        PutBe16(&b, 3);
        b.insert(b.end(), 14, 0);
    } else if (kind == "PIC") {   // Softimage: magic, "PICT" at 88, the size at 92
        b = {0x53, 0x80, 0xF6, 0x34};
        b.resize(88, 0);
        b.insert(b.end(), {'P', 'I', 'C', 'T'});
        PutBe16(&b, w);
        PutBe16(&b, h);
        b.insert(b.end(), 12, 0);
    } else if (kind == "PNM") {
        b = Bytes(("P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n").c_str());
    } else if (kind == "HDR") {   // Radiance, one flat pixel
        b = Bytes(("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(h) + " +X " + std::to_string(w) + "\n").c_str());
        b.insert(b.end(), {1, 1, 1, 128});
    } else if (kind == "JPEG") {   // a frame header of one component and the end: no scan
        b = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8};
        PutBe16(&b, h);
        PutBe16(&b, w);
        b.insert(b.end(), {1, 1, 0x11, 0, 0xFF, 0xD9});
    }
    return b;
}

// Fills a stretch of the stack below the caller with `byte`, as earlier calls leave it.
__attribute__((noinline)) void DirtyStack(uint8_t byte) {
    volatile uint8_t junk[1 << 16];
    for (size_t i = 0; i < sizeof junk; ++i) junk[i] = byte;
}

// Leaves freed blocks of every small size holding `byte`, as earlier allocations leave them.
void DirtyHeap(uint8_t byte) {
    std::vector<void*> blocks;
    for (size_t n = 16; n <= 4096; n += 16) {
        for (int i = 0; i < 8; ++i) {
            blocks.push_back(std::malloc(n));
            std::memset(blocks.back(), byte, n);
        }
    }
    for (void* b : blocks) std::free(b);
}

// Deflate data written bit by bit: fields from their lowest bit, Huffman codes from their highest.
class Bits {
public:
    void Put(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
    }
    void Code(uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
    }
    // A literal byte in a block of fixed codes.
    void Literal(uint8_t v) { v < 144 ? Code(0x30 + v, 8) : Code(0x190 + v - 144, 9); }
    const std::vector<uint8_t>& Bytes() const { return out_; }

private:
    void Bit(uint32_t b) {
        if (used_ == 8) {
            out_.push_back(0);
            used_ = 0;
        }
        out_.back() |= static_cast<uint8_t>(b << used_++);
    }
    std::vector<uint8_t> out_;
    int used_ = 8;
};

}  // namespace

class PngTest : public HeadlessTest {
protected:
    // What the row reader makes of the file: true when it decodes every row and the rest of
    // the file, and then its pixels are stb_image's.
    static bool ReaderMatchesWholeDecode(const std::vector<uint8_t>& file) {
        plat::PngRows png;
        if (!png.Open(file.data(), file.size(), 0)) return false;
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
        EXPECT_EQ(backend.textureHashes.back(), plat::TextureHash(whole, static_cast<size_t>(w) * h * 4));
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

// A palette picture's pixels whose index lies beyond its palette are transparent black, whatever
// the stack held before the decode: the decoder leaves the entries a file does not give unset.
TEST_F(PngTest, IndicesBeyondThePaletteAreTransparentBlackEveryTime) {
    constexpr int kW = 16, kH = 2;
    std::vector<uint8_t> raw, expected;
    for (int y = 0; y < kH; ++y) {
        raw.push_back(0);
        for (int x = 0; x < kW; ++x) {
            const int index = y ? 255 - x : x;
            raw.push_back(static_cast<uint8_t>(index));
            // Entry 0 at half alpha (premultiplied), entry 1 opaque, nothing beyond.
            const std::vector<uint8_t> pixel = index == 0 ? std::vector<uint8_t>{100, 50, 25, 128}
                                               : index == 1 ? std::vector<uint8_t>{10, 20, 30, 255}
                                                            : std::vector<uint8_t>{0, 0, 0, 0};
            expected.insert(expected.end(), pixel.begin(), pixel.end());
        }
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> z(size);
    compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    z.resize(size);
    const std::vector<uint8_t> file = Join({Header(kW, kH, 3), {"PLTE", {200, 100, 50, 10, 20, 30}}, {"tRNS", {128}},
                                            {"IDAT", z}, {"IEND", {}}});
    WriteBytes(ScratchData() + "/palette.png", file);
    for (uint8_t byte : {0x5A, 0xFF}) {
        plat::ResetImageCache();
        DirtyStack(byte);
        ASSERT_NE(bb_graphics_LoadImage2(String("palette.png"), 1, 1, 1, 0), nullptr);
        EXPECT_EQ(backend.textureHashes.back(), plat::TextureHash(expected.data(), expected.size())) << "stack filled with " << int(byte);
    }
}

// Deflate defines no distance codes 30 and 31; the whole-file decoder takes them as a distance of 0,
// which copies the inflated data's own unwritten end: those bytes are zeros, whatever the heap held.
TEST_F(PngTest, ADistanceOfNothingCopiesZerosEveryTime) {
    // 8 x 1 RGBA: the filter type and the first pixel as literals, then 28 bytes copied from a
    // distance of code 30.
    const uint8_t first[] = {0, 10, 20, 30, 255};
    Bits bits;
    bits.Put(1, 1);            // the last block
    bits.Put(1, 2);            // of fixed codes
    for (uint8_t v : first) bits.Literal(v);
    bits.Code(271 - 256, 7);   // length 27 and a bit more
    bits.Put(1, 2);            // 28
    bits.Code(30, 5);          // distance code 30
    bits.Code(0, 7);           // end of block
    std::vector<uint8_t> raw(first, first + 5);
    raw.resize(1 + 8 * 4, 0);
    std::vector<uint8_t> z = {0x78, 0x01};
    z.insert(z.end(), bits.Bytes().begin(), bits.Bytes().end());
    Put32(&z, static_cast<uint32_t>(adler32(1, raw.data(), static_cast<uInt>(raw.size()))));
    const std::vector<uint8_t> file = Join({Header(8, 1, 6), {"IDAT", z}, {"IEND", {}}});
    WriteBytes(ScratchData() + "/copy.png", file);
    for (uint8_t byte : {0x5A, 0xFF}) {
        plat::ResetImageCache();
        DirtyHeap(byte);
        ASSERT_NE(bb_graphics_LoadImage2(String("copy.png"), 1, 1, 1, 0), nullptr);
        EXPECT_EQ(backend.textureHashes.back(), plat::TextureHash(raw.data() + 1, raw.size() - 1)) << "heap filled with " << int(byte);
    }
}

// Files that must leave the slot empty, each loaded in a child process whose peak resident memory
// is measured, under a watchdog far beyond what a load takes: pictures beyond the cap, made small
// by data of zeros (and so decoded in full by a decoder that takes them), files of every other
// format stb_image reads claiming a huge picture, and decompression bombs of both decoders' kinds.
// Pictures just within the cap load, in little memory too.
TEST_F(PngTest, PicturesBeyondTheCapOtherFormatsAndBombsLeaveTheSlotEmptyPromptlyInLittleMemory) {
    constexpr uint64_t kGiB = uint64_t(1) << 30;
    struct Case {
        std::string name;
        std::vector<uint8_t> file;
        bool loads = false;
        int textureSide = 16384;   // the backend's largest texture
    };
    std::vector<Case> cases;
    struct Other {
        const char* kind;
        uint32_t w, h;
    };
    // HDR decodes to floats first: 8193 x 4000 is as much memory as the others' 9000 x 9000.
    for (const Other& o : {Other{"TGA", 9000, 9000}, {"BMP", 9000, 9000}, {"GIF", 9000, 9000}, {"PSD", 9000, 9000},
                           {"PIC", 9000, 9000}, {"PNM", 9000, 9000}, {"HDR", 8193, 4000}, {"JPEG", 9000, 9000}})
        cases.push_back({std::string(o.kind) + " claiming " + std::to_string(o.w) + " x " + std::to_string(o.h),
                         OtherFormat(o.kind, o.w, o.h)});
    std::vector<uint8_t> pnm = Bytes("P6\n2 2\n255\n");
    pnm.resize(pnm.size() + 12, 200);
    cases.push_back({"a whole 2 x 2 PNM", pnm});
    cases.push_back({"8193 x 1 RGBA", ZeroPng(8193, 1, 6, 8, RawSize(8193, 1, 4, 8))});
    cases.push_back({"1 x 16385 RGB", ZeroPng(1, 16385, 2, 8, RawSize(1, 16385, 3, 8))});
    cases.push_back({"8192 x 8192 RGBA", ZeroPng(8192, 8192, 6, 8, RawSize(8192, 8192, 4, 8))});
    cases.push_back({"1025 x 1 RGBA, largest texture 1024", ZeroPng(1025, 1, 6, 8, RawSize(1025, 1, 4, 8)), false, 1024});
    cases.push_back({"16384 x 16384 palette", ZeroPng(16384, 16384, 3, 8, RawSize(16384, 16384, 1, 8))});
    cases.push_back({"9000 x 9000 grey", ZeroPng(9000, 9000, 0, 8, RawSize(9000, 9000, 1, 8))});
    cases.push_back({"4097 x 4097 RGBA, 16 bits", ZeroPng(4097, 4097, 6, 16, RawSize(4097, 4097, 4, 16))});
    cases.push_back({"64 x 64 RGBA inflating to 1 GiB", ZeroPng(64, 64, 6, 8, kGiB)});
    cases.push_back({"64 x 64 palette inflating to 1 GiB", ZeroPng(64, 64, 3, 8, kGiB)});
    cases.push_back({"64 x 64 grey, 16 bits, inflating to 1 GiB", ZeroPng(64, 64, 0, 16, kGiB)});
    cases.push_back({"8192 x 1 RGBA", ZeroPng(8192, 1, 6, 8, RawSize(8192, 1, 4, 8)), true});
    cases.push_back({"1024 x 1 RGBA, largest texture 1024", ZeroPng(1024, 1, 6, 8, RawSize(1024, 1, 4, 8)), true, 1024});
    cases.push_back({"4096 x 4096 RGBA", ZeroPng(4096, 4096, 6, 8, RawSize(4096, 4096, 4, 8)), true});
    // Data after the rows, as long as the rows: the row reader reads it, the whole-file decoder keeps it.
    cases.push_back({"64 x 64 RGBA, as much again after", ZeroPng(64, 64, 6, 8, 2 * RawSize(64, 64, 4, 8)), true});
    cases.push_back({"64 x 64 palette, as much again after", ZeroPng(64, 64, 3, 8, 2 * RawSize(64, 64, 1, 8)), true});

    const std::string data = ScratchData();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string name = "picture" + std::to_string(i) + ".png";
        WriteBytes(data + "/" + name, c.file);
        backend.maxTextureSize = c.textureSide;
        // An address space that may grow by 1 GiB lets a decoder that takes such a file show what
        // it costs, where an allocation failing at once would hide it.
        const std::string result = InChild(
            [&] {
                if (!ResetPeak()) return std::string("skipped: no peak resident memory to read here");
                rusage before{}, after{};
                getrusage(RUSAGE_SELF, &before);
                c_Image* image = nullptr;
                long rise = PeakRiseKiB([&] { image = bb_graphics_LoadImage2(String(name), 1, 1, 1, 0); });
                getrusage(RUSAGE_SELF, &after);
                auto seconds = [](const rusage& u) {
                    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
                };
                char line[64];
                std::snprintf(line, sizeof line, "%d %ld %.3f", image != nullptr, rise, seconds(after) - seconds(before));
                return std::string(line);
            },
            ChildLimits{10, 1024});
        if (result.rfind("skipped", 0) == 0) GTEST_SKIP() << result;
        int loaded = -1;
        long rise = -1;
        double cpu = -1;
        ASSERT_EQ(std::sscanf(result.c_str(), "%d %ld %lf", &loaded, &rise, &cpu), 3) << result;
        std::printf("%-44s %7zu bytes: %-6s peak rose %7ld KiB, %.3f s CPU\n", c.name.c_str(), c.file.size(),
                    loaded ? "loaded" : "empty", rise, cpu);
        EXPECT_EQ(loaded == 1, c.loads);
        EXPECT_LT(rise, 32L << 10) << "KiB";
    }
}

// The whole-file decoder's budget leaves room for every kind of picture: each kind, large enough
// that the budget and not its slack decides, with the inflated data it needs and no more, loads as
// stb_image gives it.
TEST_F(PngTest, EveryKindOfPictureLoadsWithinTheWholeDecodersBudget) {
    struct Case {
        const char* name;
        int type, depth, interlace, channels;
        std::vector<Chunk> extra;
    };
    const Case cases[] = {
        {"RGBA, 16 bits, interlaced", 6, 16, 1, 4, {}},
        {"RGB, 16 bits, a transparent colour, interlaced", 2, 16, 1, 3, {{"tRNS", {0, 0, 0, 0, 0, 0}}}},
        {"palette with transparency, interlaced", 3, 8, 1, 1, {{"tRNS", {0}}}},
        {"palette, 2 bits", 3, 2, 0, 1, {}},
        {"grey, 1 bit, interlaced", 0, 1, 1, 1, {}},
        {"grey and alpha, 16 bits", 4, 16, 0, 2, {}},
        {"RGB, interlaced", 2, 8, 1, 3, {}},
        {"RGBA, interlaced", 6, 8, 1, 4, {}},
    };
    const std::string data = ScratchData();
    constexpr uint32_t kW = 1024, kH = 768;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = ZeroPng(kW, kH, c.type, c.depth, RawSize(kW, kH, c.channels, c.depth, c.interlace),
                                            c.interlace, c.extra);
        WriteBytes(data + "/kind.png", file);
        plat::ResetImageCache();
        ExpectLoaderGivesWholeDecode("kind.png", file);
        EXPECT_EQ(backend.textures.back(), std::make_pair(int(kW), int(kH)));
    }
}
