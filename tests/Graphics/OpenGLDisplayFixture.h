#pragma once

#include "Core/MaintLog.h"
#include "Graphics/OpenGLDisplay.h"
#include "TestSupport.h"
#include "XvfbServer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support {

/// An OpenGL display in a real window: every test suite of this fixture
/// starts a private Xvfb server (Mesa renders in software), and each test
/// opens SDL's X11 video on it, with the log open for every severity but
/// Debug.
class OpenGLDisplayFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new XvfbServer;
        if (server->start(1024, 768)) {
            setenv("DISPLAY", server->display().c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        }
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        ASSERT_FALSE(server->display().empty()) << server->error();
        MaintLog::get(kMaintenanceLogName).mask = Inform | Warning | Error | Fatal;
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0)
            << SDL_GetError() << " on " << server->display() << ":\n" << readFile("xvfb.log");
    }
    void TearDown() override
    {
        delete display;
        SDL_Quit();
    }

    /// An OpenGL display made by the factory, of a plane of width x height
    /// in a window of the plane's size unless given.
    OpenGLDisplay* open(int width = 640, int height = 480, int windowWidth = 0, int windowHeight = 0)
    {
        display = static_cast<OpenGLDisplay*>(
            Display::create(width, height, 32, Display::kOpenGLDisplayType, 0, windowWidth, windowHeight));
        keepDriversLoaded();
        return display;
    }

    /// The drawn frame (the back buffer, before flip) as 0xRRGGBB values,
    /// row 0 at the top as the display counts rows.
    /// The frame is as large as the window.
    std::vector<std::uint32_t> frame()
    {
        const int width = display->screen->w;
        const int height = display->screen->h;
        std::vector<GLubyte> bytes(static_cast<std::size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                const GLubyte* at =
                    &bytes[(static_cast<std::size_t>(height - 1 - row) * width + column) * 4];
                pixels[static_cast<std::size_t>(row) * width + column] =
                    std::uint32_t(at[0]) << 16 | std::uint32_t(at[1]) << 8 | at[2];
            }
        return pixels;
    }

    static XvfbServer* server;
    OpenGLDisplay* display = nullptr;

private:
    /// Keeps Mesa's driver modules loaded until the process ends. A driver
    /// holds process-wide allocations in its own globals; unloaded with the
    /// X connection at SDL_Quit, those would be reported as leaks.
    static void keepDriversLoaded()
    {
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void*) {
                const std::string name = info->dlpi_name ? info->dlpi_name : "";
                const std::string suffix = "_dri.so";
                if (name.size() > suffix.size() &&
                    name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                return 0;
            },
            nullptr);
    }
};

inline XvfbServer* OpenGLDisplayFixture::server = nullptr;

} // namespace testing_support
