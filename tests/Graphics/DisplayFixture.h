#pragma once

#include "Core/MaintLog.h"
#include "Graphics/SDLDisplay.h"
#include "TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace testing_support {

/// SDL video on the dummy driver for the length of a test, with the log
/// open for every severity but Debug.
class DisplayFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        MaintLog::get(kMaintenanceLogName).mask = Inform | Warning | Error | Fatal;
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override
    {
        delete display;
        SDL_Quit();
    }

    /// An SDL display of the 640 x 480 plane made by the factory, in a
    /// window of the plane's size unless given; 32 bits when pixels are
    /// checked.
    SDLDisplay* open(int bpp = 32, std::uint32_t flags = 0, int windowWidth = 0, int windowHeight = 0)
    {
        display = static_cast<SDLDisplay*>(Display::create(640, 480, bpp, Display::kSDLDisplayType, flags,
                                                           windowWidth, windowHeight));
        return display;
    }

    SDLDisplay* display = nullptr;
};

} // namespace testing_support
