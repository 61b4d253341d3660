// png.h -- PNG images decoded a few rows at a time, so that a large image never needs a whole
// decoded copy beside the texture it becomes
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// Reads the common kind of PNG (8 bits per channel, RGB or RGBA, not interlaced) row by row.
// It takes only files that it decodes exactly as the whole-image decoder would: anything else,
// or any fault in the data, makes it stop, and the caller decodes the file whole instead, which
// then decides what the file gives.
class PngRows {
public:
    PngRows() = default;
    ~PngRows();
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    // Reads the header and the chunks before the image data of `data` (kept, not copied). False
    // when the file is not of the kind this reader takes.
    bool Open(const uint8_t* data, size_t size);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Decodes the next `count` rows into `rgba` (Width() * 4 bytes per row, straight alpha).
    // After the last row it also reads the rest of the file. False on any fault.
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

// Premultiplies `count` RGBA8 pixels by their alpha, in place, rounding to nearest.
void Premultiply(uint8_t* rgba, size_t count);

}  // namespace plat
