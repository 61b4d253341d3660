// png.cpp -- PNG images decoded a few rows at a time
#include "platform/png.h"

#include <zlib.h>

#include <cstring>
#include <utility>

namespace plat {
namespace {

constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr uint32_t kMaxSide = 1u << 24;          // the whole-image decoder's limit
constexpr uint64_t kMaxBytes = 1ull << 28;       // decoded RGBA, well inside its size limits
constexpr uint32_t kMaxDataChunk = 1u << 30;     // longest image data chunk it reads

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

PngRows::~PngRows() {
    if (stream_) {
        inflateEnd(static_cast<z_stream*>(stream_));
        delete static_cast<z_stream*>(stream_);
    }
}

bool PngRows::Open(const uint8_t* data, size_t size) {
    if (stream_ || size < 8 + 25 || std::memcmp(data, kSignature, 8) != 0) return false;
    if (Be32(data + 8) != 13 || Be32(data + 12) != kIHDR) return false;
    const uint8_t* h = data + 16;
    uint32_t w = Be32(h), ht = Be32(h + 4);
    int depth = h[8], type = h[9], compression = h[10], filter = h[11], interlace = h[12];
    if (depth != 8 || (type != 2 && type != 6) || compression || filter || interlace) return false;
    if (w < 1 || ht < 1 || w > kMaxSide || ht > kMaxSide || uint64_t{w} * ht * 4 > kMaxBytes) return false;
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

// The whole-image decoder decompresses the stream to its end and reads the chunks up to IEND,
// so a fault there fails the file even when every row is already made.
bool PngRows::Finish() {
    auto* z = static_cast<z_stream*>(stream_);
    uint8_t scratch[4096];
    while (!streamEnded_) {
        z->next_out = scratch;
        z->avail_out = sizeof scratch;
        if (!Step()) return false;
    }
    while (NextData()) {
    }
    return atEnd_;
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
