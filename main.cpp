// main.cpp -- program entry: start-up state, the game object, the real backend's main loop
#include "platform/app.h"
#include "platform/glfw/glfw_backend.h"
#include "shell/globals.h"
#include "game/mygame.h"

int main(int argc, char** argv) {
    (void)argc;
    plat::SetExecutablePath(argv[0]);
    plat::GlfwBackend backend;
    plat::SetBackend(&backend);
    bbInit();
    bbMain();
    return plat::Run();
}
