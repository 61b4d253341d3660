// picture_fuzz_test.cpp -- every picture of the stored corpus (small shipped pictures, every kind
// of PNG, damaged ones, and what fuzzing found and kept) loads as the picture check says
#include <string>
#include <vector>

#include "unit/files.h"
#include "unit/fixture.h"
#include "fuzz/picture_check.h"

class PictureFuzzTest : public HeadlessTest {};

TEST_F(PictureFuzzTest, EveryStoredPictureLoadsAsTheWholeFileDecoderGivesIt) {
    const std::vector<std::string> names = FolderEntries(ZORB_PICTURE_CORPUS);
    ASSERT_GE(names.size(), 10u) << "corpus missing at " << ZORB_PICTURE_CORPUS;
    const std::string path = WorkDir() + "/input.png";
    int loaded = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = ReadBytes(std::string(ZORB_PICTURE_CORPUS) + "/" + name);
        EXPECT_EQ(picturecheck::Check(bytes.data(), bytes.size(), path, backend), "");
        loaded += backend.textures.empty() ? 0 : 1;
    }
    EXPECT_GT(loaded, 0);                                   // some pictures, and some refused
    EXPECT_LT(loaded, static_cast<int>(names.size()));
}
