// The fixture scene drawn through the application's screenshot mode, as the launcher runs it,
// then the picture checked where sky, ground and figure must be.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <memory>

#include "engine/app/Application.h"
#include "support/TempDirectory.h"

namespace engine {
namespace {

// Channel means on the 0 to 255 scale, kept as doubles so that averaging loses nothing.
struct Rgb {
    double r = 0, g = 0, b = 0;
};

class Picture {
public:
    // The last argument forces three bytes per pixel whatever the file holds, which Mean relies on
    // when it steps by 3. The file's own channel count still lands in channels_. A failed load
    // leaves a null pointer, so check loaded() before reading pixels.
    explicit Picture(const std::filesystem::path& file)
        : pixels_(stbi_load(file.string().c_str(), &width_, &height_, &channels_, 3),
                  stbi_image_free) {}
    bool loaded() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    int channels() const { return channels_; }
    // Mean colour of a rectangle given in parts of the picture, from the top left.
    Rgb Mean(double left, double top, double right, double bottom) const {
        // The edges are truncated to whole pixels, and right and bottom are excluded: at a width
        // of 270, 0.45 to 0.55 covers columns 121 to 147. The area must hold at least one pixel,
        // since the sum is divided by the count.
        Rgb sum;
        int count = 0;
        for (int y = static_cast<int>(top * height_); y < static_cast<int>(bottom * height_); ++y) {
            for (int x = static_cast<int>(left * width_); x < static_cast<int>(right * width_);
                 ++x) {
                const unsigned char* p = pixels_.get() + (y * width_ + x) * 3;
                sum.r += p[0];
                sum.g += p[1];
                sum.b += p[2];
                ++count;
            }
        }
        return {sum.r / count, sum.g / count, sum.b / count};
    }

private:
    // These must stay declared before pixels_. Members are initialised in declaration order, and
    // loading the file writes the three values; declared later, their zeros would overwrite them.
    int width_ = 0;
    int height_ = 0;
    int channels_ = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels_;
};

TEST(ScreenshotTest, TheFixtureFigureStandsOnTheGroundUnderTheSky) {
    testing::TempDirectory folder;
    ApplicationDesc desc;
    desc.mode = RunMode::Screenshot;
    desc.contentRoot = DELVE_RENDER_FIXTURES;
    // Kept in the temporary folder, so that a run neither reads nor leaves behind a real save.
    desc.savePath = folder.path() / "save.db";
    desc.frames = 3;
    desc.screenshot = {folder.path() / "figure.png", 270, 480};
    int overlays = 0;
    // Captures the counter by reference, so the counter has to outlive the application. It must be
    // called once for each of the 3 frames.
    desc.drawOverlay = [&overlays] { ++overlays; };
    Application application(std::move(desc));
    ASSERT_EQ(application.Run(), 0);
    EXPECT_EQ(overlays, 3);

    const Picture picture(folder.path() / "figure.png");
    ASSERT_TRUE(picture.loaded());
    EXPECT_EQ(picture.width(), 270);
    EXPECT_EQ(picture.height(), 480);
    EXPECT_EQ(picture.channels(), 3);

    // The checks compare channels by a wide margin rather than exact colours, because lighting and
    // fog shift the shades.
    const Rgb sky = picture.Mean(0.0, 0.0, 1.0, 0.15);
    const Rgb ground = picture.Mean(0.0, 0.88, 1.0, 1.0);
    const Rgb figure = picture.Mean(0.45, 0.47, 0.55, 0.53);  // the torso
    EXPECT_GT(sky.b, sky.r + 40) << "the sky is blue";
    EXPECT_GT(ground.g, ground.r + 40) << "the grass is green";
    EXPECT_GT(ground.g, ground.b + 40);
    EXPECT_GT(figure.r, figure.g + 80) << "the shirt is red";
    EXPECT_GT(figure.r, figure.b + 80);
}

}  // namespace
}  // namespace engine
