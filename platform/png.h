// png.h -- PNG pictures: the cap on their size, a row-by-row reader for the common kind, so that a
// large picture never needs a whole decoded copy beside its texture, and a whole-file decoder for
// every other kind, whose memory is bounded by the picture's own size
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// The largest picture the game takes: no side above kMaxPictureSide (nor above the largest texture
// the backend can make) and at most kMaxPicturePixels pixels, 64 MiB of RGBA8. The largest shipped
// picture is 2048 x 2048. Both decoders check it from the header, before any pixel is decoded: a
// larger picture counts as missing.
constexpr int kMaxPictureSide = 8192;
constexpr uint64_t kMaxPicturePixels = uint64_t{1} << 24;

// Whether a width x height picture is within the cap, when the backend's largest texture has
// `textureSide` texels on a side (0 or less: not known, and only kMaxPictureSide holds).
bool PictureFits(uint64_t width, uint64_t height, int textureSide);

// Reads the common kind of PNG (8 bits per channel, RGB or RGBA, not interlaced) row by row.
// It takes only files that it decodes exactly as the whole-file decoder (DecodePng) would: anything
// else, or any fault in the data, makes it stop, and the caller decodes the file whole instead,
// which then decides what the file gives.
class PngRows {
public:
    PngRows() = default;
    ~PngRows();
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    // Reads the header and the chunks before the image data of `data` (kept, not copied). False
    // when the file is not of the kind this reader takes, or its picture is beyond the cap (see
    // PictureFits for `textureSide`).
    bool Open(const uint8_t* data, size_t size, int textureSide);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Decodes the next `count` rows into `rgba` (Width() * 4 bytes per row, straight alpha).
    // After the last row it also reads the rest of the file. False on any fault, and when the
    // compressed stream holds more after the last row than the rows themselves took.
    bool Read(int count, uint8_t* rgba);

private:
    bool NextData();             // moves the input to the next image data chunk; false at IEND or a fault
    bool Step();                 // one step of the decompression, fetching input as needed
    bool Inflate(uint8_t* out, size_t size);
    bool Finish();               // the rest of the compressed stream and the chunks after it

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t next_ = 0;            // offset of the next chunk
    int width_ = 0, height_ = 0;
    int channels_ = 0;           // 3 or 4
    int row_ = 0;                // rows decoded
    bool streamEnded_ = false;
    bool atEnd_ = false;         // IEND read
    void* stream_ = nullptr;     // z_stream
    std::vector<uint8_t> cur_, prev_;   // filtered rows: filter type, then the bytes
};

// A picture decoded whole: RGBA8, straight alpha, rows from the top; empty until DecodePng fills it.
class PngPicture {
public:
    PngPicture() = default;
    ~PngPicture();
    PngPicture(const PngPicture&) = delete;
    PngPicture& operator=(const PngPicture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    uint8_t* Pixels() { return pixels_; }
    const uint8_t* Pixels() const { return pixels_; }

private:
    friend bool DecodePng(const uint8_t* data, size_t size, int textureSide, PngPicture* out);
    uint8_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0;
};

// Decodes a whole PNG file of any kind the format allows (palette, grey, 16 bits, interlaced, ...)
// into *out, as stb_image 2.27 decodes it. False, with *out left empty, for a file that is not a
// PNG, is damaged, holds a picture beyond the cap (see PictureFits for `textureSide`), or would take
// more memory than a picture of its header's size needs: every allocation of the decode is
// counted against a budget made from the header and the file's size (see png.cpp), so that a small
// picture whose data inflates far beyond it (a decompression bomb) stops within a few times its
// own size.
bool DecodePng(const uint8_t* data, size_t size, int textureSide, PngPicture* out);

// Premultiplies `count` RGBA8 pixels by their alpha, in place, rounding to nearest.
void Premultiply(uint8_t* rgba, size_t count);

}  // namespace plat
