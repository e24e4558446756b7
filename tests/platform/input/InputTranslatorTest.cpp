/*
 * Feeds hand-built SDL events to an InputTranslator and compares the callbacks it makes, in order,
 * with an expected list. The fixture owns the translator and the journal its callbacks append to,
 * and small helpers fill in the event fields a test needs. Whole journals are compared, so an
 * extra callback fails a test just as a missing one does.
 */
#include "platform/input/InputTranslator.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/input/QuitSignal.h"
#include "support/Journal.h"

using namespace platform;

namespace {

// Records every callback as a line of text, so a test reads like the expected journal.
class InputTranslatorTest : public ::testing::Test {
protected:
    InputTranslatorTest() {
        input.SetSurface({400, 300}, {800, 600});  // a high-DPI window: two pixels a point
    }

    // SDL keeps motion and button data in different members of a union, so the position has to go
    // into the one that matches the type.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y downwards, unlike
    // the mouse's points.
    static SDL_Event Finger(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event WindowEvent(Uint8 kind) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        return e;
    }
    static SDL_Event Key(SDL_Scancode scancode, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }

    // Declared before the translator whose callbacks write to it, so it is built first and
    // destroyed last.
    std::vector<std::string> journal;
    InputTranslator input{{
        .touch =
            [this](const RawTouch& t) {
                // Indexed by the touch's kind, so the order of the words must follow the values of
                // that enum.
                const char* kinds[] = {"down", "move", "up"};
                journal.push_back(std::string(kinds[t.kind]) + " " + std::to_string(t.id) + " " +
                                  std::to_string(static_cast<int>(t.x)) + "," + std::to_string(static_cast<int>(t.y)));
            },
        .pause = [this] { journal.push_back("pause"); },
        .resume = [this] { journal.push_back("resume"); },
        .quit = [this] { journal.push_back("quit"); },
        .key =
            [this](FrontEndKey key) {
                const char* names[] = {"console", "fullscreen", "screenshot"};
                journal.push_back(std::string("key ") + names[static_cast<int>(key)]);
            },
        .resized = [this] { journal.push_back("resized"); },
    }};
};

using testing_support::Journal;

}  // namespace

TEST_F(InputTranslatorTest, TheMouseIsOneFingerInPixelsWithYUp) {
    input.Handle(Mouse(SDL_MOUSEMOTION, 5, 5));  // hovering is no finger
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT));  // only the left button
    input.Handle(Mouse(SDL_MOUSEMOTION, 100, 0));
    // The last point of the window: x is 399.5 * 2 = 799 and y is 600 - 299.5 * 2 = 1. Taking the
    // middle of a point keeps the result inside the 800 by 600 surface.
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 399, 299));
    input.Handle(Mouse(SDL_MOUSEMOTION, 50, 50));
    // x: (10 + 0.5) * 2 = 21; y: 600 - (20 + 0.5) * 2 = 559
    EXPECT_EQ(journal, (Journal{"down 0 21,559", "move 0 201,599", "up 0 799,1"}));
}

// SDL can send a mouse event alongside a touch; accepting both would count one finger twice.
TEST_F(InputTranslatorTest, MouseEventsSdlMakesUpFromTouchesAreIgnored) {
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    input.Handle(Mouse(SDL_MOUSEMOTION, 10, 20, 0, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(journal.empty());
}

TEST_F(InputTranslatorTest, TouchesAreFingersOfTheirOwnWithYFlipped) {
    // x is 0.25 * 800 = 200 and y is 600 - 0.25 * 600 = 450. Ids start at 1 here because 0 is the
    // mouse's.
    input.Handle(Finger(SDL_FINGERDOWN, 1, 7, 0.25f, 0.25f));
    input.Handle(Finger(SDL_FINGERDOWN, 2, 7, 0.5f, 1.0f));  // the same finger number on another device
    input.Handle(Finger(SDL_FINGERMOTION, 1, 7, 0.5f, 0.5f));
    input.Handle(Finger(SDL_FINGERUP, 1, 7, 1.0f, 0.0f));
    input.Handle(Finger(SDL_FINGERMOTION, 1, 7, 0.1f, 0.1f));  // lifted already
    input.Handle(Finger(SDL_FINGERUP, 9, 9, 0.1f, 0.1f));      // never seen
    input.Handle(Finger(SDL_FINGERDOWN, 1, 7, 0.0f, 0.0f));    // a new touch: a new id
    EXPECT_EQ(journal, (Journal{"down 1 200,450", "down 2 400,0", "move 1 400,300", "up 1 800,600", "down 3 0,600"}));
}

TEST_F(InputTranslatorTest, FocusAndMinimisingPauseOnceAndResumeOnce) {
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 0, 0));
    input.Handle(Finger(SDL_FINGERDOWN, 1, 1, 0.5f, 0.5f));
    // Both pointers are now held; dropping their downs leaves only what the window events cause.
    journal.clear();
    // Losing focus first lifts each held pointer where it last was, then pauses, so no finger
    // stays down through the pause.
    input.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    input.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    // Focus and minimising are separate reasons to pause, and resuming waits until neither holds.
    input.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));  // still without focus
    EXPECT_TRUE(input.Paused());
    input.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    input.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    input.Handle(Finger(SDL_FINGERUP, 1, 1, 0.5f, 0.5f));  // its up was already sent
    // The forced up also ended the mouse's press, so this motion is mere hovering.
    input.Handle(Mouse(SDL_MOUSEMOTION, 3, 3));
    EXPECT_EQ(journal, (Journal{"up 0 1,599", "up 1 400,300", "pause", "resume"}));
    EXPECT_FALSE(input.Paused());
}

TEST_F(InputTranslatorTest, ClosingTheWindowAndTheQuitSignalQuitOnce) {
    input.Handle(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A close and an SDL_QUIT can both arrive for one exit, and the callback must run once for the
    // pair.
    input.Handle(quit);
    EXPECT_EQ(journal, (Journal{"quit"}));
    EXPECT_TRUE(input.QuitRequested());

    std::vector<std::string> signalled;
    InputTranslator other({.quit = [&] { signalled.push_back("quit"); }});
    // The handler has to be in place before the raise below, since SIGTERM by default ends the
    // process.
    QuitSignal::Install();
    other.CheckQuitSignal();
    EXPECT_TRUE(signalled.empty());
    std::raise(SIGTERM);
    // The signal is noticed only when polled: the first check reports it and the second stays
    // silent.
    other.CheckQuitSignal();
    other.CheckQuitSignal();
    // Signal handlers and the recorded signal belong to the whole process, so they are reset to
    // keep later tests unaffected.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    QuitSignal::Clear();
    EXPECT_EQ(signalled, (std::vector<std::string>{"quit"}));
}

TEST_F(InputTranslatorTest, FrontEndKeysAreReportedOncePerPress) {
    input.Handle(Key(SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE));
    input.Handle(Key(SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, true));  // held down
    input.Handle(Key(SDL_SCANCODE_F11, SDLK_F11));
    input.Handle(Key(SDL_SCANCODE_F12, SDLK_F12));
    // An ordinary letter is no front-end key and leaves no entry.
    input.Handle(Key(SDL_SCANCODE_A, SDLK_a));
    input.Handle(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
    EXPECT_EQ(journal, (Journal{"key console", "key fullscreen", "key screenshot", "resized"}));
}
