/*
 * Draws the console into a real OpenGL framebuffer and judges it by reading the pixels back: the
 * scene is plain black, so a lit pixel must come from the console. The fixture creates the window
 * and context, and each test attaches the console itself. The tests then compare lit pixel counts
 * while it is closed, open, detached and attached again.
 */
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/app/GlDriver.h"
#include "engine/base/Log.h"
#include "engine/services/DevConsole.h"

namespace engine {
namespace {

// A real window and GL context on SDL's offscreen driver, as the application has them.
class DevConsoleWindow : public testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override {
        // The final 0 keeps a driver already set in the environment. SDL reads the variable during
        // initialisation, so this has to come first.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // SDL applies these attributes when it creates the window and context, so setting them
        // later would have no effect.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window_ = SDL_CreateWindow("console test", 0, 0, kWidth, kHeight,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        context_ = SDL_GL_CreateContext(window_);
        ASSERT_NE(context_, nullptr) << SDL_GetError();
        engine::KeepGlDriverLoaded();
    }
    void TearDown() override {
        // Detaches while the context still exists, since GL objects cannot be released once it is
        // gone. This also runs after a failed assertion in SetUp, hence the null checks below.
        console_.DetachWindow();
        if (context_ != nullptr) {
            SDL_GL_DeleteContext(context_);
        }
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Clears to black, draws the console's frame and counts the pixels it lit.
    int LitPixelsAfterFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            glViewport(0, 0, kWidth, kHeight);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            console_.BeginFrame();
            console_.Render();
        }
        std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth * kHeight * 4));
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int lit = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            // Alpha is left out because the clear already sets it to 1, which would count every
            // pixel as lit.
            lit += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0 ? 1 : 0;
        }
        return lit;
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    DevConsole console_;
};

TEST_F(DevConsoleWindow, DrawsOverTheSceneOnlyWhileOpen) {
    console_.AttachWindow(window_, context_);
    ASSERT_TRUE(console_.HasWindow());
    EXPECT_EQ(LitPixelsAfterFrames(2), 0);
    console_.Open();
    Log::Info("drawn on a real GL context");
    // More than 7680 of the 76800 pixels, so a few stray ones do not pass as a console.
    EXPECT_GT(LitPixelsAfterFrames(2), kWidth * kHeight / 10);
    console_.Close();
    EXPECT_EQ(LitPixelsAfterFrames(1), 0);
}

TEST_F(DevConsoleWindow, DetachingStopsDrawingAndAttachingAgainWorks) {
    console_.AttachWindow(window_, context_);
    console_.Open();
    console_.BeginFrame();  // a frame left open when the window goes
    console_.DetachWindow();
    EXPECT_FALSE(console_.HasWindow());
    // The helper still calls BeginFrame and Render, which must draw nothing without a window.
    EXPECT_EQ(LitPixelsAfterFrames(1), 0);
    console_.AttachWindow(window_, context_);
    EXPECT_GT(LitPixelsAfterFrames(2), 0);
}

}  // namespace
}  // namespace engine
