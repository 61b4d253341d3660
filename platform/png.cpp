// png.cpp -- PNG pictures: their size cap, the row-by-row reader and the budgeted whole-file decoder
#include "platform/png.h"

#include <zlib.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

// The whole-file decoder is stb_image's own PNG decoder, of the same version as the system's
// libstb (so a picture decodes to the same pixels), compiled here with internal linkage: libstb,
// still linked for stb_vorbis, keeps its own symbols. Only PNG is read. Its allocations go through
// the budget of the decode under way (see DecodePng); stb_image's own side limit backs up the cap.
// Some damaged files make the decoder read memory it never wrote: the palette entries a file does
// not give (on the stack), and, for a distance code deflate does not define (30 or 31, a distance of
// 0), the inflated data's own unwritten end (on the heap). Every block it allocates starts at zero,
// and this file is built with automatic variables starting at zero (see CMakeLists.txt): such a
// file gives zeros, the same at every decode, never what memory held before.
namespace {

struct DecodeBudget {
    size_t used = 0;
    size_t limit = 0;
};
thread_local DecodeBudget* t_budget = nullptr;   // set only while DecodePng runs stb_image

constexpr size_t kBlockHeader = alignof(std::max_align_t);   // each block's size is kept before it

size_t BlockSize(void* p) {
    size_t size;
    std::memcpy(&size, static_cast<unsigned char*>(p) - kBlockHeader, sizeof size);
    return size;
}

void* NewBlock(void* block, size_t size) {
    std::memcpy(block, &size, sizeof size);
    return static_cast<unsigned char*>(block) + kBlockHeader;
}

void* BudgetMalloc(size_t size) {
    DecodeBudget* b = t_budget;
    if (!b || size > b->limit - b->used) return nullptr;
    void* block = std::calloc(1, kBlockHeader + size);
    if (!block) return nullptr;
    b->used += size;
    return NewBlock(block, size);
}

// The old block counts until the new one is made: realloc may copy.
void* BudgetRealloc(void* p, size_t size) {
    if (!p) return BudgetMalloc(size);
    DecodeBudget* b = t_budget;
    if (!b || size > b->limit - b->used) return nullptr;
    const size_t old = BlockSize(p);
    void* block = std::realloc(static_cast<unsigned char*>(p) - kBlockHeader, kBlockHeader + size);
    if (!block) return nullptr;
    if (size > old) std::memset(static_cast<unsigned char*>(block) + kBlockHeader + old, 0, size - old);
    b->used = b->used - old + size;
    return NewBlock(block, size);
}

void BudgetFree(void* p) {
    if (!p) return;
    if (t_budget) t_budget->used -= BlockSize(p);
    std::free(static_cast<unsigned char*>(p) - kBlockHeader);
}

}  // namespace

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_FAILURE_STRINGS
#define STBI_MAX_DIMENSIONS 8192
#define STBI_MALLOC(size) BudgetMalloc(size)
#define STBI_REALLOC(p, size) BudgetRealloc(p, size)
#define STBI_FREE(p) BudgetFree(p)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace plat {
namespace {

static_assert(STBI_MAX_DIMENSIONS == kMaxPictureSide, "stb_image's own side limit is the cap's");

constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr uint32_t kMaxDataChunk = 1u << 30;     // longest image data chunk it reads
constexpr size_t kBudgetSlack = size_t(256) << 10;   // stb_image's smallest buffers, for tiny pictures

constexpr uint32_t Tag(const char (&s)[5]) {
    return static_cast<uint32_t>(s[0]) << 24 | static_cast<uint32_t>(s[1]) << 16 |
           static_cast<uint32_t>(s[2]) << 8 | static_cast<uint32_t>(s[3]);
}
constexpr uint32_t kIHDR = Tag("IHDR"), kIDAT = Tag("IDAT"), kIEND = Tag("IEND"), kTRNS = Tag("tRNS");
constexpr uint32_t kAncillary = 1u << 29;        // lower-case first letter

uint32_t Be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

int Paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

}  // namespace

bool PictureFits(uint64_t width, uint64_t height, int textureSide) {
    const uint64_t side = static_cast<uint64_t>(
        textureSide > 0 && textureSide < kMaxPictureSide ? textureSide : kMaxPictureSide);
    return width >= 1 && height >= 1 && width <= side && height <= side && width * height <= kMaxPicturePixels;
}

PngRows::~PngRows() {
    if (stream_) {
        inflateEnd(static_cast<z_stream*>(stream_));
        delete static_cast<z_stream*>(stream_);
    }
}

bool PngRows::Open(const uint8_t* data, size_t size, int textureSide) {
    if (stream_ || size < 8 + 25 || std::memcmp(data, kSignature, 8) != 0) return false;
    if (Be32(data + 8) != 13 || Be32(data + 12) != kIHDR) return false;
    const uint8_t* h = data + 16;
    uint32_t w = Be32(h), ht = Be32(h + 4);
    int depth = h[8], type = h[9], compression = h[10], filter = h[11], interlace = h[12];
    if (depth != 8 || (type != 2 && type != 6) || compression || filter || interlace) return false;
    if (!PictureFits(w, ht, textureSide)) return false;
    auto* z = new z_stream{};
    if (inflateInit(z) != Z_OK) {
        delete z;
        return false;
    }
    stream_ = z;
    data_ = data;
    size_ = size;
    next_ = 8 + 12 + 13;
    width_ = static_cast<int>(w);
    height_ = static_cast<int>(ht);
    channels_ = type == 6 ? 4 : 3;
    cur_.assign(1 + static_cast<size_t>(w) * channels_, 0);
    prev_.assign(cur_.size(), 0);
    return NextData();
}

// Chunks are walked as the whole-image decoder walks them: image data joined in file order,
// ancillary chunks skipped, checksums not read. It also reads tRNS and every critical chunk
// but these; any of them is left to it.
bool PngRows::NextData() {
    auto* z = static_cast<z_stream*>(stream_);
    while (size_ - next_ >= 12) {
        uint32_t length = Be32(data_ + next_), type = Be32(data_ + next_ + 4);
        if (length > size_ - next_ - 12) return false;
        const uint8_t* body = data_ + next_ + 8;
        next_ += 12 + static_cast<size_t>(length);
        if (type == kIDAT) {
            if (length > kMaxDataChunk) return false;
            if (length == 0) continue;
            z->next_in = const_cast<uint8_t*>(body);
            z->avail_in = length;
            return true;
        }
        if (type == kIEND) {
            atEnd_ = true;
            return false;
        }
        if (!(type & kAncillary) || type == kTRNS) return false;
    }
    return false;
}

bool PngRows::Step() {
    auto* z = static_cast<z_stream*>(stream_);
    if (z->avail_in == 0 && !NextData()) return false;
    int r = inflate(z, Z_NO_FLUSH);
    if (r == Z_STREAM_END) streamEnded_ = true;
    return r == Z_OK || r == Z_STREAM_END;
}

bool PngRows::Inflate(uint8_t* out, size_t size) {
    auto* z = static_cast<z_stream*>(stream_);
    z->next_out = out;
    z->avail_out = static_cast<uInt>(size);
    while (z->avail_out > 0) {
        if (streamEnded_ || !Step()) return false;   // also when the stream ends before the image
    }
    return true;
}

bool PngRows::Read(int count, uint8_t* rgba) {
    const size_t n = cur_.size() - 1;
    const int bpp = channels_;
    for (int i = 0; i < count; ++i) {
        if (row_ >= height_ || !Inflate(cur_.data(), cur_.size())) return false;
        uint8_t* x = cur_.data() + 1;
        const uint8_t* b = prev_.data() + 1;    // zeros above the first row
        switch (cur_[0]) {
            case 0: break;
            case 1:
                for (size_t k = bpp; k < n; ++k) x[k] = static_cast<uint8_t>(x[k] + x[k - bpp]);
                break;
            case 2:
                for (size_t k = 0; k < n; ++k) x[k] = static_cast<uint8_t>(x[k] + b[k]);
                break;
            case 3:
                for (size_t k = 0; k < n; ++k) {
                    int a = k >= static_cast<size_t>(bpp) ? x[k - bpp] : 0;
                    x[k] = static_cast<uint8_t>(x[k] + ((a + b[k]) >> 1));
                }
                break;
            case 4:
                for (size_t k = 0; k < n; ++k) {
                    bool left = k >= static_cast<size_t>(bpp);
                    x[k] = static_cast<uint8_t>(x[k] + Paeth(left ? x[k - bpp] : 0, b[k], left ? b[k - bpp] : 0));
                }
                break;
            default: return false;
        }
        uint8_t* out = rgba + static_cast<size_t>(i) * width_ * 4;
        if (channels_ == 4) {
            std::memcpy(out, x, n);
        } else {
            for (int p = 0; p < width_; ++p) {
                out[4 * p] = x[3 * p];
                out[4 * p + 1] = x[3 * p + 1];
                out[4 * p + 2] = x[3 * p + 2];
                out[4 * p + 3] = 255;
            }
        }
        std::swap(cur_, prev_);
        ++row_;
    }
    return row_ < height_ || Finish();
}

// The whole-file decoder decompresses the stream to its end and reads the chunks up to IEND,
// so a fault there fails the file even when every row is already made. It keeps what follows the
// rows in the stream; this reader reads it into scratch, but no more of it than the rows took:
// a longer tail (a stream that inflates to gigabytes) is left to that decoder, whose budget stops it.
bool PngRows::Finish() {
    auto* z = static_cast<z_stream*>(stream_);
    uint8_t scratch[4096];
    const uint64_t allowance = static_cast<uint64_t>(cur_.size()) * static_cast<uint64_t>(height_);
    uint64_t tail = 0;
    while (!streamEnded_) {
        z->next_out = scratch;
        z->avail_out = sizeof scratch;
        if (!Step()) return false;
        tail += sizeof scratch - z->avail_out;
        if (tail > allowance) return false;
    }
    while (NextData()) {
    }
    return atEnd_;
}

PngPicture::~PngPicture() {
    // Made by the decode, freed outside it: no budget to return it to.
    if (pixels_) std::free(pixels_ - kBlockHeader);
}

// The budget covers what stb_image holds at once for a picture of the header's size, with G the
// inflated data the header implies ((width * channels * bytes per channel + 1) * height, with 3 or
// 4 channels for a palette: a little over) and P the picture as RGBA at its own depth:
// - while inflating: the joined image data chunks, in a buffer that doubles (under twice the
//   file), and the inflated data, in a buffer of G that doubles when the data is longer, as an
//   interlaced picture's is (G and 2G both held while it grows): 2 * file + 3G;
// - while unfiltering: the inflated data, the picture and an interlaced pass or a palette's
//   expansion: under 2G + 2P; then the picture and its conversion to RGBA8: under 2P.
// A stream inflating beyond that (a decompression bomb) makes an allocation fail, and stb_image
// then gives no picture, having held no more than the budget.
bool DecodePng(const uint8_t* data, size_t size, int textureSide, PngPicture* out) {
    if (out->pixels_ || size < 8 || size > INT_MAX || std::memcmp(data, kSignature, 8) != 0) return false;
    const int length = static_cast<int>(size);
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels) || !PictureFits(w, h, textureSide)) return false;
    const uint64_t bytes = stbi_is_16_bit_from_memory(data, length) ? 2 : 1;
    const uint64_t inflated = (static_cast<uint64_t>(w) * channels * bytes + 1) * static_cast<uint64_t>(h);
    const uint64_t picture = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4 * bytes;
    DecodeBudget budget;
    budget.limit = static_cast<size_t>(2 * uint64_t{size} + 3 * inflated + 2 * picture + kBudgetSlack);
    t_budget = &budget;
    int x = 0, y = 0, n = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, length, &x, &y, &n, 4);
    t_budget = nullptr;
    if (!pixels) return false;
    out->pixels_ = pixels;
    out->width_ = x;
    out->height_ = y;
    return true;
}

void Premultiply(uint8_t* rgba, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = rgba + 4 * i;
        unsigned a = p[3];
        p[0] = static_cast<uint8_t>((p[0] * a + 127) / 255);
        p[1] = static_cast<uint8_t>((p[1] * a + 127) / 255);
        p[2] = static_cast<uint8_t>((p[2] * a + 127) / 255);
    }
}

}  // namespace plat
