// The picture cache: decoding once while a picture is held, again after it was let go; masks
// and failures kept for the run.
#include <gtest/gtest.h>

#include <map>

#include "platform/picture.h"

namespace zg::test {
namespace {

// Decodes 2x2 pictures from a table of names, counting the calls.
class CountingDecoder final : public PictureDecoder {
  public:
    std::shared_ptr<Picture> Decode(const std::filesystem::path& file) override {
        ++calls[file.string()];
        if (file == "missing.png") return nullptr;
        auto picture = std::make_shared<Picture>();
        picture->width = 2;
        picture->height = 2;
        // A keyed pixel, a clear pixel and two opaque ones.
        picture->pixels = {0xFF000000u | kTransparentColour, 0x00123456u, 0xFF123456u, 0x80FFFFFFu};
        picture->hasAlpha = file == "glass.png";
        return picture;
    }
    std::map<std::string, int> calls;
};

TEST(PictureCacheTest, SharesWhileHeldAndDecodesAgainOnceLetGo) {
    CountingDecoder decoder;
    PictureCache cache(decoder);
    auto first = cache.Get("a.png");
    auto second = cache.Get("a.png");
    EXPECT_EQ(first, second);
    EXPECT_EQ(decoder.calls["a.png"], 1);
    first.reset();
    second.reset();
    EXPECT_NE(cache.Get("a.png"), nullptr);
    EXPECT_EQ(decoder.calls["a.png"], 2);
    // Counted once per file, however often it was decoded.
    EXPECT_EQ(cache.DecodedBytes(), 16u);

    EXPECT_EQ(cache.Get("missing.png"), nullptr);
    EXPECT_EQ(cache.GetMask("missing.png"), nullptr);
    EXPECT_EQ(decoder.calls["missing.png"], 1);
    EXPECT_EQ(cache.Files().size(), 2u);
}

TEST(PictureCacheTest, MaskOutlivesThePictureAndFollowsTheAlphaRule) {
    CountingDecoder decoder;
    PictureCache cache(decoder);
    EXPECT_EQ(cache.FindMask("plain.png"), nullptr);  // finding never decodes
    EXPECT_EQ(decoder.calls.count("plain.png"), 0u);
    auto plain = cache.GetMask("plain.png");
    EXPECT_EQ(cache.FindMask("plain.png"), plain);
    auto glass = cache.GetMask("glass.png");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(cache.GetMask("plain.png"), plain);
    EXPECT_EQ(decoder.calls["plain.png"], 1);
    struct Case {
        int x, y;
        bool plainOpaque, glassOpaque;
    };
    const Case cases[] = {{0, 0, false, false},  // the colour key, whatever the alpha
                          {1, 0, true, false},   // alpha 0 counts only with an own alpha channel
                          {0, 1, true, true},   {1, 1, true, true}, {2, 0, false, false},  // outside
                          {0, -1, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(plain->Opaque(c.x, c.y), c.plainOpaque) << c.x << "," << c.y;
        EXPECT_EQ(glass->Opaque(c.x, c.y), c.glassOpaque) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace zg::test
