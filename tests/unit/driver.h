// driver.h -- drives the program, or one of its screens, on the headless backend: update by
// update as a running program does, with keys and the pointer in between
#pragma once
#include <string>
#include <vector>

#include "files.h"
#include "fixture.h"
#include "platform/app.h"
#include "platform/input.h"
#include "shell/kivo.h"

class DriverTest : public HeadlessTest {
protected:
    static constexpr double kUpdateSeconds = 1.0 / 60.0;
    static constexpr int kPlaying = 10;   // the game mode of a game in progress

    // Window pixels per virtual unit for the pointer: the 640x480 window shows 800x600 units.
    // A test that sets the shell's scale to 1 sets this to 1 too.
    float pixelsPerUnit = 0.8f;

    // One update as the test runs it; by default the whole program's: the clock a 60th of a second
    // on, a render, then the update.
    virtual void OneUpdate() {
        backend.now += kUpdateSeconds;
        plat::Render();
        plat::Update();
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) OneUpdate();
    }

    // As the program's entry does: the game object made, then the window opened (which creates
    // the game); false when there is no window.
    static bool Create(c_App& game) {
        game.m_new();
        return plat::Create();
    }
    // Updates until loading has ended.
    void FinishLoading() {
        for (int i = 0; i < 200 && bb_kivo_KIVO_Loader != 0; ++i) Step();
        ASSERT_EQ(bb_kivo_KIVO_Loader, 0);
    }
    // A game of the given type started as the menu starts it, and its first update.
    void StartGame(int type) {
        bb_kivo_Goto(11, type);
        Step();
        ASSERT_EQ(bb_kivo_KIVO_GameMode, kPlaying);
    }
    // The game's number and its two screen sounds (focus, choose) loaded from the build's generated
    // data; false when they are missing.
    static bool LoadScreenSounds() {
        bb_kivo_KIVO_GameNum = 541;
        bb_kivo_LoadSFX(SFX_FOCUS, SFX_FILE_FROM_ID);
        bb_kivo_LoadSFX(SFX_CHOOSE, SFX_FILE_FROM_ID);
        return bb_kivo_KIVO_SFX[SFX_FOCUS] != nullptr && bb_kivo_KIVO_SFX[SFX_CHOOSE] != nullptr;
    }
    // Whether the build's generated data folder holds the file (tests that need it skip without).
    static bool HaveAsset(const std::string& name) { return FileExists(std::string(ZORB_DATA_DIR) + "/" + name); }

    // One update as the game runs a screen over the world: an empty list, the world update, the
    // screen, then the update's hits cleared.
    template <typename Screen>
    static void ScreenUpdate(Screen screen) {
        bb_kivo_Sprtup = 0;
        bb_kivo_ResetDraw();
        bb_kivo_UpdateWorld();
        screen();
        plat::ClearHits();
    }

    // Holds a key for one update and releases it in the next.
    void Press(int key) {
        plat::OnKey(key, true);
        Step();
        plat::OnKey(key, false);
        Step();
    }
    void PointAt(float vx, float vy) { plat::OnMouseMove(vx * pixelsPerUnit, vy * pixelsPerUnit); }
    // The pointer pressed at (vx, vy) for an update.
    void MouseDown(float vx, float vy) {
        PointAt(vx, vy);
        plat::OnKey(key::kMouseLeft, true);
        Step();
    }
    // The pointer released for an update.
    void MouseUp() {
        plat::OnKey(key::kMouseLeft, false);
        Step();
    }
    void Tap(float vx, float vy) {
        MouseDown(vx, vy);
        MouseUp();
    }

    // The screen sounds (focus, choose) played since the audio log was last cleared, in order.
    std::vector<int> Sounds() const {
        std::vector<int> out;
        for (const auto& c : backend.audioLog) {
            if (c.op != plat::HeadlessBackend::kPlay) continue;
            for (int slot : {SFX_FOCUS, SFX_CHOOSE})
                if (bb_kivo_KIVO_SFX[slot] && bb_kivo_KIVO_SFX[slot]->m_Sample == c.sample) out.push_back(slot);
        }
        return out;
    }
    // The same, and the log cleared.
    std::vector<int> TakeSounds() {
        std::vector<int> s = Sounds();
        backend.audioLog.clear();
        return s;
    }
    // Whether the state file has been written in the working directory.
    bool Saved() const { return FileExists(WorkDir() + "/.wexorastate"); }
};
