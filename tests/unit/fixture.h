// fixture.h -- every headless test starts from the state of a freshly started program
#pragma once
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "platform/app.h"
#include "platform/headless/headless.h"
#include "shell/globals.h"

// A fresh program on the headless backend, in a scratch working directory (for the state file),
// with the generated data folder of the build.
class HeadlessTest : public ::testing::Test {
protected:
    plat::HeadlessBackend backend;

    void SetUp() override {
        char templ[] = "/tmp/zorb-test-XXXXXX";
        const char* dir = mkdtemp(templ);
        ASSERT_NE(dir, nullptr);
        workDir_ = dir;
        ASSERT_EQ(chdir(workDir_.c_str()), 0);
        plat::SetBackend(&backend);
        plat::ResetForTests();
        plat::SetDataDir(ZORB_DATA_DIR);
        // Submissions go to a loopback port where nothing listens unless a test starts a server.
        setenv("ZORB_SCORE_HOST", "127.0.0.1:1", 1);
        bbInit();
    }

    void TearDown() override {
        unsetenv("ZORB_SCORE_HOST");
        std::string cmd = "rm -rf '" + workDir_ + "'";
        if (chdir("/tmp") == 0) (void)std::system(cmd.c_str());
    }

    // Sets the clock the framework reads, in milliseconds since start.
    void SetMillisecs(int ms) { backend.now = ms / 1000.0; }
    const std::string& WorkDir() const { return workDir_; }

    // A data folder "data" in the working directory with the given subfolders (parents first),
    // made the program's data folder; returns its path.
    std::string ScratchData(std::initializer_list<const char*> folders = {}) {
        const std::string data = workDir_ + "/data";
        mkdir(data.c_str(), 0755);
        for (const char* folder : folders) mkdir((data + "/" + folder).c_str(), 0755);
        plat::SetDataDir(data);
        return data;
    }

private:
    std::string workDir_;
};
