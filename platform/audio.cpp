// audio.cpp -- WAV and Ogg Vorbis decoding, sound samples and the 33 channels
#include "platform/audio.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "platform/app.h"
#include "platform/backend.h"
#include "platform/file.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace {

std::vector<std::unique_ptr<c_Sound>> g_sounds;
std::map<std::string, int> g_music;             // decoded tunes by file, kept for the run
// Set by PauseAllChannels for the channels it found playing, so ResumeAllChannels resumes just
// those and leaves channels the game paused itself still paused.
bool g_pausedByFocus[plat::kAllChannels];

// Little-endian reads; the top byte is widened to 32 bits first so shifting it by 24 cannot
// overflow a signed int.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Lower-cased extension with its dot, e.g. "Sfx/Hit.WAV" gives ".wav"; a dot only in the folder
// part, as in "a.b/file", gives "".
std::string Extension(const std::string& path) {
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot);
    for (auto& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return ext;
}

// Reads and decodes a ".wav" or ".ogg" file by its extension.
bool LoadPcm(const std::string& path, plat::Pcm* pcm) {
    std::string ext = Extension(path);
    if (ext != ".wav" && ext != ".ogg") return false;
    std::vector<uint8_t> bytes;
    if (!plat::ReadFile(path, plat::kSoundFileCap, &bytes)) return false;
    return ext == ".wav" ? plat::DecodeWav(bytes, pcm) : plat::DecodeOgg(bytes, pcm);
}

bool ValidChannel(int channel) { return channel >= 0 && channel < plat::kSoundChannels; }

}  // namespace

namespace plat {

bool DecodeWav(const std::vector<uint8_t>& bytes, Pcm* out) {
    const uint8_t* p = bytes.data();
    size_t n = bytes.size();
    // Only RIFF files of type WAVE are walked; chunks start after the 12-byte header.
    if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return false;
    int channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= n) {
        // Each chunk is an 8-byte head (four-letter id, 32-bit size) followed by its body; avail
        // is what the buffer really holds past the head.
        uint32_t size = Le32(p + at + 4);
        const uint8_t* body = p + at + 8;
        size_t avail = n - at - 8;
        if (std::memcmp(p + at, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) return false;
            uint16_t format = Le16(body);
            channels = Le16(body + 2);
            rate = static_cast<int>(Le32(body + 4));
            bits = Le16(body + 14);
            // In the extensible format the real format code sits in the first two bytes of the
            // subformat, at body offset 24.
            if (format == 0xFFFE && size >= 26 && avail >= 26) format = Le16(body + 24);   // extensible
            if (format != 1) return false;                                                  // PCM only
            if (channels < 1 || channels > 2 || rate < 1000 || rate > 192000) return false;
            if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
            haveFormat = true;
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            if (!haveFormat) return false;
            // A declared size past the end of the file is cut to the bytes actually present.
            size_t len = size < avail ? size : avail;   // a short data chunk keeps what is there
            int bytesPer = bits / 8;
            size_t count = len / static_cast<size_t>(bytesPer);
            // Count is trimmed to whole frames: 10 bytes of 16-bit stereo give 5 samples, cut to
            // 4.
            count -= count % static_cast<size_t>(channels);
            if (count == 0) return false;
            out->channels = channels;
            out->rate = rate;
            out->samples.resize(count);
            for (size_t i = 0; i < count; ++i) {
                const uint8_t* s = body + i * static_cast<size_t>(bytesPer);
                int16_t v;
                switch (bits) {
                    // Every depth becomes 16-bit signed: 8-bit is unsigned around 128, and 24- and
                    // 32-bit keep their two highest bytes, which come last in little-endian order.
                    case 8: v = static_cast<int16_t>((s[0] - 128) << 8); break;
                    case 16: v = static_cast<int16_t>(Le16(s)); break;
                    case 24: v = static_cast<int16_t>(Le16(s + 1)); break;
                    default: v = static_cast<int16_t>(Le16(s + 2)); break;
                }
                out->samples[i] = v;
            }
            return true;
        }
        // Chunk bodies are padded to an even length; a step past the buffer's end stops the walk
        // and the file is rejected.
        size_t step = 8 + static_cast<size_t>(size) + (size & 1);
        if (step > n - at) break;
        at += step;
    }
    return false;
}

bool DecodeOgg(const std::vector<uint8_t>& bytes, Pcm* out) {
    // stb_vorbis takes the length as an int, so larger buffers are refused.
    if (bytes.size() < 4 || bytes.size() > 0x7FFFFFFF) return false;
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!v) return false;
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    const int channels = info.channels;
    std::vector<int16_t> samples;
    if (channels >= 1 && channels <= 2) {
        // Frame by frame straight into one buffer, sized by the position of the stream's last
        // page: a whole tune is held once, not once more while it grows or is copied. The size is
        // only a hint, bounded so that a false position costs nothing but growth.
        constexpr size_t kFramesPerByte = 32;            // far more than any Vorbis bitrate gives
        constexpr size_t kMaxFrames = size_t{1} << 26;   // about 25 minutes at 44.1 kHz
        constexpr int kFrameRoom = 4096;                 // most samples per channel in one frame
        const size_t room = static_cast<size_t>(kFrameRoom) * static_cast<size_t>(channels);
        // The reserve is the smallest of the stream's reported length, 32 frames per input byte
        // and kMaxFrames; a length of 0 leaves just one frame of room reserved.
        size_t frames = std::min({static_cast<size_t>(stb_vorbis_stream_length_in_samples(v)),
                                  bytes.size() * kFramesPerByte, kMaxFrames});
        samples.reserve(frames * static_cast<size_t>(channels) + room);
        size_t used = 0;
        for (;;) {
            // Before each frame at least room free entries follow used, the most one frame can
            // write.
            if (samples.size() < used + room) samples.resize(used + room);
            int n = stb_vorbis_get_frame_short_interleaved(v, channels, samples.data() + used, static_cast<int>(room));
            // n counts frames per channel, so used grows by n times channels; 0 marks the end of
            // the stream.
            if (n <= 0) break;
            used += static_cast<size_t>(n) * static_cast<size_t>(channels);
        }
        samples.resize(used);
    }
    stb_vorbis_close(v);
    // Streams with more than two channels leave samples empty and fail here like an empty decode.
    if (samples.empty()) return false;
    out->channels = channels;
    out->rate = static_cast<int>(info.sample_rate);
    out->samples = std::move(samples);
    return true;
}

void PauseAllChannels() {
    Backend& b = GetBackend();
    for (int ch = 0; ch < kAllChannels; ++ch) {
        // Only channels playing now are recorded, so a later resume cannot restart a stopped
        // channel.
        g_pausedByFocus[ch] = b.GetChannelState(ch) == kPlaying;
        if (g_pausedByFocus[ch]) b.PauseChannel(ch);
    }
}

void ResumeAllChannels() {
    Backend& b = GetBackend();
    for (int ch = 0; ch < kAllChannels; ++ch) {
        if (g_pausedByFocus[ch]) b.ResumeChannel(ch);
        g_pausedByFocus[ch] = false;
    }
}

void ResetAudioCache() {
    g_sounds.clear();
    g_music.clear();
    std::memset(g_pausedByFocus, 0, sizeof g_pausedByFocus);
}

}  // namespace plat

c_Sound* bb_audio_LoadSound(const String& name) {
    plat::Pcm pcm;
    // Returns nullptr on a bad extension, unreadable file or failed decode; the c_Sound is owned
    // by g_sounds, so its pointer lasts until ResetAudioCache.
    if (!LoadPcm(bb_data_FixDataPath(name).ToUtf8(), &pcm)) return nullptr;
    auto sound = std::make_unique<c_Sound>();
    sound->m_Sample = plat::GetBackend().CreateSample(pcm.samples.data(), pcm.Frames(), pcm.channels, pcm.rate);
    g_sounds.push_back(std::move(sound));
    return g_sounds.back().get();
}

int bb_audio_PlaySound(c_Sound* sound, int channel, int flags) {
    if (!sound || !sound->m_Sample || !ValidChannel(channel)) return 0;
    // Bit 0 of flags asks for looping play.
    plat::GetBackend().PlayChannel(channel, sound->m_Sample, (flags & 1) != 0);
    return 0;
}

int bb_audio_StopChannel(int channel) {
    if (ValidChannel(channel)) plat::GetBackend().StopChannel(channel);
    return 0;
}

int bb_audio_SetChannelVolume(int channel, float volume) {
    if (ValidChannel(channel)) plat::GetBackend().SetChannelVolume(channel, volume);
    return 0;
}

int bb_audio_SetChannelRate(int channel, float rate) {
    if (ValidChannel(channel)) plat::GetBackend().SetChannelRate(channel, rate);
    return 0;
}

int bb_audio_SetChannelPan(int channel, float pan) {
    if (ValidChannel(channel)) plat::GetBackend().SetChannelPan(channel, pan);
    return 0;
}

int bb_audio_PlayMusic(const String& name, int flags) {
    plat::Backend& b = plat::GetBackend();
    // Music is stopped first, so a tune that fails to load leaves the music channel silent and the
    // call returns -1.
    b.StopChannel(plat::kMusicChannel);
    std::string path = bb_data_FixDataPath(name).ToUtf8();
    // Decoded tunes are cached by their full path, so playing a tune again skips reading and
    // decoding; a CreateSample result of 0 counts as failure and is not cached.
    auto it = g_music.find(path);
    if (it == g_music.end()) {
        plat::Pcm pcm;
        int sample = LoadPcm(path, &pcm) ? b.CreateSample(pcm.samples.data(), pcm.Frames(), pcm.channels, pcm.rate) : 0;
        if (!sample) return -1;
        it = g_music.emplace(path, sample).first;
    }
    b.PlayChannel(plat::kMusicChannel, it->second, (flags & 1) != 0);
    return 0;
}

int bb_audio_StopMusic() {
    plat::GetBackend().StopChannel(plat::kMusicChannel);
    return 0;
}

int bb_audio_PauseMusic() {
    plat::Backend& b = plat::GetBackend();
    // Pausing applies only to playing music, and resuming below only to paused music, so neither
    // call restarts stopped music.
    if (b.GetChannelState(plat::kMusicChannel) == plat::kPlaying) b.PauseChannel(plat::kMusicChannel);
    return 0;
}

int bb_audio_ResumeMusic() {
    plat::Backend& b = plat::GetBackend();
    if (b.GetChannelState(plat::kMusicChannel) == plat::kPaused) b.ResumeChannel(plat::kMusicChannel);
    return 0;
}

int bb_audio_SetMusicVolume(float volume) {
    plat::GetBackend().SetChannelVolume(plat::kMusicChannel, volume);
    return 0;
}
