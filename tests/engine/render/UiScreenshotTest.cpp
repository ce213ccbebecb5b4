// The UI drawn over the 3D frame through the application's screenshot mode: the fixture's panel,
// label, button and sprites where their rects put them and the background around them, then the
// developer console's own button, which shows only when asked for and opens the console without
// taking taps meant for the game's UI.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <memory>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "support/TempDirectory.h"

namespace engine {
namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The fixture's colours as the PNG stores them.
constexpr Rgb kBackground{0x1E, 0x3A, 0x5F};
constexpr Rgb kPanel{0xFF, 0x88, 0x00};
constexpr Rgb kButton{0x33, 0xCC, 0x55};

// The screenshot, read back; areas are given in pixels from the top left, right and bottom
// excluded.
class Picture {
public:
    explicit Picture(const std::filesystem::path& file)
        : pixels_(stbi_load(file.string().c_str(), &width_, &height_, &channels_, 3),
                  stbi_image_free) {}
    bool loaded() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    Rgb At(int x, int y) const {
        const unsigned char* p = pixels_.get() + (y * width_ + x) * 3;
        return {p[0], p[1], p[2]};
    }
    Rgb Mean(int left, int top, int right, int bottom) const {
        long r = 0, g = 0, b = 0, count = 0;
        ForEach(left, top, right, bottom, [&](Rgb c) {
            r += c.r;
            g += c.g;
            b += c.b;
            ++count;
        });
        return {static_cast<int>(r / count), static_cast<int>(g / count),
                static_cast<int>(b / count)};
    }
    // The share of the area's pixels that are far (more than `distance` summed over the
    // channels) from `colour`.
    double ShareUnlike(int left, int top, int right, int bottom, Rgb colour,
                       int distance = 60) const {
        int unlike = 0, count = 0;
        ForEach(left, top, right, bottom, [&](Rgb c) {
            unlike += Distance(c, colour) > distance ? 1 : 0;
            ++count;
        });
        return static_cast<double>(unlike) / count;
    }
    static int Distance(Rgb a, Rgb b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

private:
    template <class F>
    void ForEach(int left, int top, int right, int bottom, F&& visit) const {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                visit(At(x, y));
            }
        }
    }

    int width_ = 0;
    int height_ = 0;
    int channels_ = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels_;
};

// Within a few levels of each channel, for colours the blending and PNG rounding touch.
::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance = 6) {
    if (std::abs(actual.r - expected.r) <= tolerance &&
        std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
           << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

ApplicationDesc ScreenshotOfHud(const std::filesystem::path& file, std::int64_t frames) {
    ApplicationDesc desc;
    desc.mode = RunMode::Screenshot;
    desc.contentRoot = DELVE_UI_FIXTURES;
    desc.savePath = file.parent_path() / "save.db";
    desc.frames = frames;
    desc.screenshot = {file, kWidth, kHeight};
    return desc;
}

TEST(UiScreenshotTest, TheCanvasIsDrawnOverTheSceneWhereItsRectsSay) {
    testing::TempDirectory folder;
    ApplicationDesc desc = ScreenshotOfHud(folder.path() / "hud.png", 3);
    Vector2 flagSize{0.0f};
    desc.afterFrame = [&flagSize](std::int64_t) {
        UiTextureTable& sprites = UiSystem::Instance().textures();
        flagSize = sprites.Size(sprites.Intern("Flag"));
    };
    const LogCapture log;
    Application application(std::move(desc));
    ASSERT_EQ(application.Run(), 0);
    const Picture picture(folder.path() / "hud.png");
    ASSERT_TRUE(picture.loaded());
    ASSERT_EQ(picture.width(), kWidth);
    ASSERT_EQ(picture.height(), kHeight);

    EXPECT_TRUE(Near(picture.Mean(0, 50, 40, 85), kBackground)) << "top left";
    EXPECT_TRUE(Near(picture.Mean(0, 200, 25, 230), kBackground)) << "left of the label";
    EXPECT_TRUE(Near(picture.Mean(220, 0, 270, 40), kBackground))
        << "no console button in a screenshot unless asked for";

    // The panel covers x 60..210, y 90..190.
    EXPECT_TRUE(Near(picture.Mean(64, 94, 206, 186), kPanel)) << "inside the panel";
    EXPECT_TRUE(Near(picture.Mean(40, 95, 56, 185), kBackground)) << "just left of it";
    EXPECT_TRUE(Near(picture.Mean(64, 194, 206, 200), kBackground)) << "just below it";

    // The label's rect is x 35..235, y 240..290: white letters over the background.
    const double lettered = picture.ShareUnlike(35, 240, 235, 290, kBackground);
    EXPECT_GT(lettered, 0.05) << "the text shows";
    EXPECT_LT(lettered, 0.6) << "as letters, not a filled box";
    EXPECT_LT(picture.ShareUnlike(35, 240, 235, 290, {255, 255, 255}, 30), 0.99)
        << "the letters' strokes are white";

    // The button covers x 60..210, y 335..395 with rounded corners and a dark "GO" in the middle.
    EXPECT_TRUE(Near(picture.Mean(72, 345, 95, 385), kButton)) << "left of the label";
    EXPECT_TRUE(Near(picture.At(61, 336), kBackground, 20)) << "outside the rounded corner";
    EXPECT_GT(picture.ShareUnlike(100, 340, 170, 390, kButton), 0.05) << "the label shows";

    // The Flag sprite (x 20..80, y 410..470) is red over blue, as the file shows it.
    EXPECT_TRUE(Near(picture.Mean(24, 414, 76, 436), {255, 0, 0}, 10)) << "top half red";
    EXPECT_TRUE(Near(picture.Mean(24, 444, 76, 466), {0, 0, 255}, 10)) << "bottom half blue";
    EXPECT_EQ(flagSize, Vector2(4.0f, 4.0f)) << "the sprite's size was told to the UI";
    // A sprite without a file shows its tint over white (x 190..250).
    EXPECT_TRUE(Near(picture.Mean(194, 414, 246, 466), {255, 0, 255}));
    // So does one whose name leads out of the sprite folder (x 20..50, y 10..40), with an error.
    EXPECT_TRUE(Near(picture.Mean(23, 13, 47, 37), {0, 255, 0}));
    EXPECT_TRUE(log.ContainsError("'../sprites/Flag' is not a name inside the sprite folder"));
}

TEST(UiScreenshotTest, TheConsoleButtonOpensTheConsoleAndLeavesOtherTapsAlone) {
    testing::TempDirectory folder;
    ApplicationDesc desc = ScreenshotOfHud(folder.path() / "console.png", 9);
    desc.consoleButton = true;
    // At 270 x 480 the console button is 22 pixels square, 5 from the top right corner: its
    // centre is (254, 464) counted from the bottom left.
    desc.inputScript = InputScript()
                           .Tap(2, {254, 464})  // the console button
                           .Tap(4, {135, 115})  // the game's GO button
                           .Tap(6, {20, 460});  // the background beside the console button
    std::vector<bool> openAfterFrame;
    int goClicks = 0;
    Subscription counting;
    desc.afterFrame = [&](std::int64_t frame) {
        if (frame == 1) {
            Button* go = SceneManager::Instance().activeScene()->FindObjectOfType<Button>();
            ASSERT_NE(go, nullptr);
            counting = go->Clicked().Subscribe([&goClicks] { ++goClicks; });
        }
        openAfterFrame.push_back(DevConsole::Instance().IsOpen());
    };
    Application application(std::move(desc));
    ASSERT_EQ(application.Run(), 0);
    counting.Reset();

    ASSERT_EQ(openAfterFrame.size(), 9u);
    EXPECT_FALSE(openAfterFrame[1]) << "pressed, not yet released";
    EXPECT_TRUE(openAfterFrame[2]) << "the click opened the console";
    EXPECT_TRUE(openAfterFrame.back()) << "the other taps left it open";
    EXPECT_EQ(goClicks, 1) << "the game's button still gets its own taps";

    const Picture picture(folder.path() / "console.png");
    ASSERT_TRUE(picture.loaded());
    // The button (x 243..265, y 5..27): a darker rounded square with light bars across it.
    EXPECT_GT(Picture::Distance(picture.Mean(244, 6, 264, 26), kBackground), 15);
    EXPECT_GT(picture.ShareUnlike(243, 5, 265, 27, {255, 255, 255}, 120), 0.5);
    EXPECT_LT(picture.ShareUnlike(243, 5, 265, 27, {255, 255, 255}, 120), 0.95)
        << "some pixels of the bars are near white";
    EXPECT_TRUE(Near(picture.Mean(200, 0, 236, 30), kBackground)) << "left of it";
    EXPECT_TRUE(Near(picture.Mean(240, 32, 270, 60), kBackground)) << "below it";
}

}  // namespace
}  // namespace engine
