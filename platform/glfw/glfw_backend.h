// glfw_backend.h -- the real backend: a GLFW 3 window and input, fixed-function OpenGL drawing,
// OpenAL sound
#pragma once
#include <cstdint>
#include <vector>

#include "platform/backend.h"

struct GLFWwindow;

namespace plat {

class GlfwBackend : public Backend {
public:
    GlfwBackend();
    ~GlfwBackend() override;
    GlfwBackend(const GlfwBackend&) = delete;
    GlfwBackend& operator=(const GlfwBackend&) = delete;

    bool OpenWindow(int width, int height, int flags, const char* title) override;
    void WindowSize(int* width, int* height) override;
    void DesktopSize(int* width, int* height) override;
    bool HasFocus() override;

    void BeginFrame(int width, int height) override;
    void SetBlend(int mode) override;
    void DrawQuad(int texture, const Vertex v[4]) override;
    void DrawTriangle(const Vertex v[3]) override;
    void DrawLine(const Vertex v[2]) override;
    void EndFrame() override;
    int CreateTexture(int width, int height, const TextureRows& rows) override;
    int MaxTextureSize() override;

    int CreateSample(const int16_t* pcm, int frames, int channels, int rate) override;
    void PlayChannel(int channel, int sample, bool loop) override;
    void StopChannel(int channel) override;
    void PauseChannel(int channel) override;
    void ResumeChannel(int channel) override;
    int GetChannelState(int channel) override;
    void SetChannelVolume(int channel, float volume) override;
    void SetChannelRate(int channel, float rate) override;
    void SetChannelPan(int channel, float pan) override;

    void PollEvents(bool wait) override;
    bool PollJoypad(int pad, uint8_t buttons[32], float axes[4]) override;

    double Seconds() override;
    void SleepUntil(double seconds) override;
    void LocalDate(int date[7]) override;
    [[noreturn]] void Exit(int code) override;

    // Draw calls (glDrawElements) of the last presented frame.
    int DrawCallsLastFrame() const { return drawCallsLastFrame_; }
    // For tests: while on, every frame is copied just before it is presented, for ReadPixels.
    void KeepFrames(bool on) { keepFrames_ = on; }
    // For tests: with false, an opaque rectangle over the whole window that begins a frame is
    // drawn like any other instead of turning into a clear (both give the same picture).
    void ClearForCoveringRect(bool on) { clearForCoveringRect_ = on; }
    // Whether the last presented frame began with such a clear.
    bool ClearedLastFrame() const { return clearedLastFrame_; }
    // Copies a rectangle of the last presented frame (kept by KeepFrames), in window pixels with
    // the origin top left, into `rgba` (width * height * 4 bytes, rows top to bottom). False when
    // no frame was kept or the rectangle leaves it.
    bool ReadPixels(int x, int y, int width, int height, uint8_t* rgba) const;
    // Whether there is an audio device (tried once, with the first window or audio call).
    bool HasAudio();
    GLFWwindow* Window() const { return window_; }

    // Key number of the framework for a GLFW key code, 0 for keys it does not know.
    static int MapKey(int glfwKey);

private:
    static constexpr int kMaxQuads = 16384;             // 4 vertices each: indices stay 16-bit
    static constexpr int kMaxVertices = kMaxQuads * 4;

    // Every image is uploaded with three rows below it: a copy of its last row (so that filtering
    // at its bottom edge sees what clamping would give) and two rows of opaque white. Untextured
    // shapes draw from that white with the image still bound, so shapes and images share one
    // draw call. The image's v coordinates (0 to 1 over its own rows) are scaled to the texture's.
    struct TextureInfo {
        unsigned id = 0;
        float vScale = 1.0f;                // image height / texture height
        bool hasWhite = false;
        float whiteU = 0.0f, whiteV = 0.0f; // texture coordinates of the white
    };

    bool InitGlfw();
    bool MakeWindow(int width, int height, int flags, const char* title);
    void ChangeWindow(int width, int height, int flags, const char* title);
    void Centre(int width, int height, int* x, int* y);
    void KeepWithinLimit();
    void SetUpContext();
    void InstallCallbacks();
    void Flush();
    bool ClearsWindow(int texture, const Vertex v[4]) const;
    bool OutsideWindow(const Vertex* v, int corners) const;
    Vertex* Reserve(int texture, float* whiteU, float* whiteV);
    void ShutDownAudio();
    void EnsureAudio();
    unsigned Source(int channel) const;

    static void OnKeyEvent(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnCursorPos(GLFWwindow* window, double x, double y);
    static void OnFocusEvent(GLFWwindow* window, int focused);
    static void OnCloseEvent(GLFWwindow* window);
    static void OnFramebufferSize(GLFWwindow* window, int width, int height);
    static void OnWindowSize(GLFWwindow* window, int width, int height);

    bool glfwReady_ = false;
    GLFWwindow* window_ = nullptr;
    int desktopWidth_ = 0, desktopHeight_ = 0;
    int fbWidth_ = 0, fbHeight_ = 0;        // drawable size in pixels, kept by a callback
    int winWidth_ = 0, winHeight_ = 0;      // size in screen coordinates, kept by a callback
    int maxWindowSize_ = 0;                 // largest width and height the GL draws; 0 unknown
    int inEvents_ = 0;                      // GLFW must not be torn down from inside a callback

    std::vector<Vertex> vertices_;          // kMaxVertices, made once
    std::vector<uint16_t> indices_;         // kMaxQuads * 6, static
    int quadCount_ = 0;
    int batchTexture_ = 0;                  // texture handle of the pending batch
    unsigned glBound_ = 0;                  // texture object bound in GL
    int maxTextureSize_ = 0;
    int blend_ = 0;
    int drawCalls_ = 0;
    int drawCallsLastFrame_ = 0;
    int frameWidth_ = 0, frameHeight_ = 0;  // viewport of the frame under way
    bool frameDrawn_ = false;               // anything drawn since the frame began
    bool clearForCoveringRect_ = true;
    bool cleared_ = false, clearedLastFrame_ = false;
    std::vector<TextureInfo> textures_;     // handle h at index h; index 0 the white texel
    bool keepFrames_ = false;
    std::vector<uint8_t> kept_;             // last presented frame, GL row order (bottom up)
    int keptWidth_ = 0, keptHeight_ = 0;

    bool audioTried_ = false;
    void* alDevice_ = nullptr;
    void* alContext_ = nullptr;
    unsigned sources_[kAllChannels] = {};
    std::vector<unsigned> buffers_;         // handle h at index h - 1
};

}  // namespace plat
