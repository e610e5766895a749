/*
 * Drives SdlRealtimeFrontend on a test display: frames go in through OnFrame, events through SDL's
 * own queue, and PumpOnce(0) handles both without waiting. Results are read from the window's
 * pixels, the stats and a recording input. Start has to come before any key is pumped, as it
 * creates the input that the handlers post to. Two tests add a second thread, for the end of the
 * loop and for waking an idle machine. The environment is shared by the whole process, so the
 * tests that change it set it again at their end.
 */
#include "host/sdl/sdl_realtime_frontend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/sdl/test_display.h"
#include "pc/core/exit_events.h"

namespace host {
namespace {

// Stands in for the machine's side of the keyboard. Each method takes the mutex, so posts and
// reads may come from different threads.
class RecordingInput : public pc::HostInput {
 public:
  void PostScanCode(uint8_t code) override {
    std::lock_guard<std::mutex> lock(mutex_);
    codes_.push_back(code);
  }
  void RequestClose() override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++closes_;
  }
  // Empties the list as it reads it, so the next check sees just the codes posted since.
  std::vector<uint8_t> TakeCodes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(codes_, {});
  }
  int closes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return closes_;
  }

 private:
  std::mutex mutex_;
  std::vector<uint8_t> codes_;
  int closes_ = 0;
};

// frontend_ is declared after input_ and so is destroyed first, before the input it was started
// on.
class SdlFrontendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    // A skip in SetUp skips the test body too, which would otherwise use a null frontend_.
    if (!UseTestDisplay(why)) GTEST_SKIP() << why;
    frontend_ = std::make_unique<SdlRealtimeFrontend>(SdlOptions{.terminal = false});
    frontend_->Start(input_);
  }

  // Plays both threads in turn: OnFrame as the machine, then one turn of the loop to draw the
  // picture.
  void ShowGraphics(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgb(320 * 200 * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = r, rgb[i + 1] = g, rgb[i + 2] = b;
    pc::DisplayFrame f;
    f.graphics = true;
    f.rgb = rgb.data();
    frontend_->OnFrame(f);
    frontend_->PumpOnce(0);
  }
  void ShowText() {
    std::vector<uint8_t> cells(80 * 25 * 2, 0x07);
    pc::DisplayFrame f;
    f.text = cells.data();
    frontend_->OnFrame(f);
    frontend_->PumpOnce(0);
  }
  // SDL_PushEvent takes a non-const pointer, hence the copy. It returns 0 for an event that a
  // filter dropped and a negative value on error, so 1 alone means queued.
  static void Push(const SDL_Event& e) {
    SDL_Event copy = e;
    ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
  }
  // Handle goes by type, repeat, scancode and modifiers, so the key's character and the window's
  // ID can stay zero.
  static SDL_Event Key(Uint32 type, SDL_Scancode sc, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    return e;
  }
  static SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }

  RecordingInput input_;
  std::unique_ptr<SdlRealtimeFrontend> frontend_;
};

TEST_F(SdlFrontendTest, TheWindowOpensAtTheFirstGraphicsFrame) {
  ShowText();
  EXPECT_EQ(frontend_->screen(), nullptr) << "text stays in the terminal";

  ShowGraphics(10, 200, 30);
  SdlScreen* screen = frontend_->screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(screen->window()), "KALVORENDIUM");
  int w, h;
  std::vector<uint8_t> shot = screen->ReadPixels(w, h);
  EXPECT_EQ(w, 960);
  EXPECT_EQ(h, 720);
  // Three bytes a pixel: at 960 x 720 the centre is pixel 360 * 960 + 480 = 346,080, at byte
  // 1,038,240.
  const uint8_t* centre = &shot[(size_t(h / 2) * size_t(w) + size_t(w / 2)) * 3];
  EXPECT_EQ(centre[0], 10);
  EXPECT_EQ(centre[1], 200);
  EXPECT_EQ(centre[2], 30);

  ShowText();  // back in text mode: the window shows black
  shot = screen->ReadPixels(w, h);
  centre = &shot[(size_t(h / 2) * size_t(w) + size_t(w / 2)) * 3];
  EXPECT_EQ(centre[0] | centre[1] | centre[2], 0);
  // One present for the picture and one for the change to black; the first text frame had no
  // window to draw. An expose event handled in the second turn adds none, since ShowLatest
  // presents at most once a turn.
  EXPECT_EQ(frontend_->stats().presented, 2u);
}

// The events are handled in a single turn of the loop; codes is everything the machine must get
// from them, in order.
struct KeyCase {
  const char* name;
  std::vector<SDL_Event> events;
  std::vector<uint8_t> codes;
};

TEST_F(SdlFrontendTest, WindowKeysReachTheKeyboardAsScanCodes) {
  ShowGraphics(0, 0, 0);
  auto down = [](SDL_Scancode sc, Uint16 mod = KMOD_NONE) { return Key(SDL_KEYDOWN, sc, mod); };
  auto up = [](SDL_Scancode sc, Uint16 mod = KMOD_NONE) { return Key(SDL_KEYUP, sc, mod); };
  // The cases share one front end, so each must end with no key held, or the next press of that
  // key would be ignored. Alt+Enter leaves Alt's own 38h and B8h: Enter never enters held_, so its
  // release is dropped as well. On loss of focus the releases follow the order of held_, by
  // scancode: left Shift (AAh), then right Ctrl (E0h 9Dh). The later release of Shift finds
  // nothing held.
  const std::vector<KeyCase> cases = {
      {"Space", {down(SDL_SCANCODE_SPACE), up(SDL_SCANCODE_SPACE)}, {0x39, 0xB9}},
      {"GreyDel", {down(SDL_SCANCODE_DELETE), up(SDL_SCANCODE_DELETE)}, {0xE0, 0x53, 0xE0, 0xD3}},
      {"KeypadDel", {down(SDL_SCANCODE_KP_PERIOD), up(SDL_SCANCODE_KP_PERIOD)}, {0x53, 0xD3}},
      {"HostRepeatIgnored",
       {down(SDL_SCANCODE_A), Key(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_NONE, true), up(SDL_SCANCODE_A)},
       {0x1E, 0x9E}},
      {"ReleaseWithoutPress", {up(SDL_SCANCODE_ESCAPE)}, {}},
      {"F11IsFullscreen", {down(SDL_SCANCODE_F11), up(SDL_SCANCODE_F11)}, {}},
      {"AltEnterIsFullscreen",
       {down(SDL_SCANCODE_LALT, KMOD_LALT), down(SDL_SCANCODE_RETURN, KMOD_LALT), up(SDL_SCANCODE_RETURN, KMOD_LALT),
        up(SDL_SCANCODE_LALT)},
       {0x38, 0xB8}},
      {"FocusLostReleasesHeldKeys",
       {down(SDL_SCANCODE_LSHIFT), down(SDL_SCANCODE_RCTRL), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
        up(SDL_SCANCODE_LSHIFT)},
       {0x2A, 0xE0, 0x1D, 0xAA, 0xE0, 0x9D}},
  };
  for (const KeyCase& c : cases) {
    for (const SDL_Event& e : c.events) Push(e);
    frontend_->PumpOnce(0);
    EXPECT_EQ(input_.TakeCodes(), c.codes) << c.name;
  }
  EXPECT_EQ(input_.closes(), 0);
}

TEST_F(SdlFrontendTest, FullscreenTogglesWithoutReachingTheMachine) {
  ShowGraphics(0, 0, 0);
  SDL_Window* window = frontend_->screen()->window();
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_F11));
  frontend_->PumpOnce(0);
  // SDL_WINDOW_FULLSCREEN_DESKTOP is two bits, one of them SDL_WINDOW_FULLSCREEN. This check
  // passes with either set; the one after Alt+Enter needs both clear.
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  // The right Alt here, the left one in the key cases: KMOD_ALT covers both.
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_RALT));
  frontend_->PumpOnce(0);
  EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_TRUE(input_.TakeCodes().empty());
}

TEST_F(SdlFrontendTest, ClosingTheWindowAsksTheMachineToClose) {
  for (Uint32 how : {Uint32(SDL_QUIT), Uint32(SDL_WINDOWEVENT)}) {
    RecordingInput input;
    // close_requested_ is never cleared, so each way of closing needs a new front end.
    frontend_ = std::make_unique<SdlRealtimeFrontend>(SdlOptions{.terminal = false});
    frontend_->Start(input);
    ShowGraphics(0, 0, 0);
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    frontend_->PumpOnce(0);
    SDL_Event close{};
    close.type = how;
    // Set in both rounds, but Handle reads it for SDL_WINDOWEVENT and ignores it for SDL_QUIT.
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(close);
    // The second request must change nothing: Close returns early, so there is one RequestClose
    // and one release of the space bar.
    Push(close);
    frontend_->PumpOnce(0);
    EXPECT_EQ(input.closes(), 1);
    EXPECT_EQ(input.TakeCodes(), (std::vector<uint8_t>{0x39, 0xB9})) << "held keys released";
    EXPECT_FALSE(frontend_->screen()->visible()) << "the window goes at once";
    // PumpOnce returns false only once OnMachineEnd has set ended_; a close request alone keeps
    // the loop turning while the machine finishes.
    EXPECT_TRUE(frontend_->PumpOnce(0)) << "the machine ends the show itself";
    frontend_->OnMachineEnd();
    EXPECT_FALSE(frontend_->PumpOnce(0));
    // Goes before this round's input, which it was started on, leaves scope.
    frontend_.reset();
  }
}

TEST_F(SdlFrontendTest, TheLoopEndsWithTheMachineAndClosesTheWindow) {
  // RunEventLoop calls Start itself, and the fixture's front end has been started already.
  frontend_ = std::make_unique<SdlRealtimeFrontend>(SdlOptions{.terminal = false});
  // The machine gets the extra thread, so SDL's window and events stay on the thread that set up
  // its video.
  std::thread machine([this] {
    std::vector<uint8_t> rgb(320 * 200 * 3, 99);
    pc::DisplayFrame f;
    f.graphics = true;
    f.rgb = rgb.data();
    pc::Nanos t = 0;
    frontend_->Idle(0, 0);
    for (int i = 0; i < 20; ++i) {
      f.number = uint64_t(i);
      frontend_->OnFrame(f);
      t = frontend_->Idle(t, t + pc::kFrame);
    }
    // Without this the loop below would never return.
    frontend_->OnMachineEnd();
  });
  frontend_->RunEventLoop(input_);
  machine.join();
  // Finish drops the window when the loop ends, though the front end itself lives on.
  EXPECT_EQ(frontend_->screen(), nullptr);
  EXPECT_EQ(frontend_->stats().frames, 20u);
  // Not 20: a newer frame may replace one not yet taken, and a picture identical to the one in the
  // window is not drawn again.
  EXPECT_GE(frontend_->stats().presented, 1u);
}

TEST_F(SdlFrontendTest, AKeyWakesTheIdleMachine) {
  ShowGraphics(0, 0, 0);
  frontend_->Idle(0, 0);
  // Idle blocks, so it needs its own thread; its target is 60 seconds off, far beyond the 10
  // allowed below.
  auto idle = std::async(std::launch::async, [this] { return frontend_->Idle(0, 60'000'000'000); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  frontend_->PumpOnce(0);
  // If this fails, the test still lasts until Idle returns, because a future from std::async waits
  // in its destructor.
  ASSERT_EQ(idle.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  // A result short of the target shows that the key cut the wait, not the clock.
  EXPECT_LT(idle.get(), 60'000'000'000u);
  EXPECT_EQ(input_.TakeCodes(), std::vector<uint8_t>{0x39});
}

// A key wait with no terminal goes on once a picture is in the window (its
// keys may come) and stops the machine before.
TEST_F(SdlFrontendTest, AKeyWaitStopsOnlyWhereNoKeyCanCome) {
  try {
    frontend_->OnKeyWaitWithNothingToCome();
    ADD_FAILURE() << "no terminal, no window: the wait cannot end";
  } catch (const pc::MachineStop& stop) {
    EXPECT_EQ(stop.status, 124);
    EXPECT_NE(stop.message.find("waits for a key"), std::string::npos) << stop.message;
  }
  // OnFrame sets picture_shown_, and that flag is what lets the key wait go on.
  ShowGraphics(0, 0, 0);
  EXPECT_NO_THROW(frontend_->OnKeyWaitWithNothingToCome());
}

TEST(SdlFrontendAudio, NoSoundDeviceIsOneLineAndSilence) {
  std::string why;
  if (!UseTestDisplay(why)) GTEST_SKIP() << why;
  // Has to be set before the front end is built, since its constructor opens the sound device.
  setenv("SDL_AUDIODRIVER", "none-such", 1);
  ::testing::internal::CaptureStderr();
  auto frontend = std::make_unique<SdlRealtimeFrontend>(SdlOptions{.terminal = false});
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no sound device"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_FALSE(frontend->WantsAudio());
  int16_t samples[100] = {};
  // Samples pushed with no device to take them must do no harm.
  frontend->OnAudio(samples, 100);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Without a display the front end still runs (text screens need no
// window); the first graphics frame stops the machine with one line that
// says why.
TEST(SdlDisplay, WithoutADisplayTheFirstPictureStopsTheMachine) {
  std::string why;
  if (!UseTestDisplay(why)) GTEST_SKIP() << why;
  std::string problem;
  auto with_display = CreateSdlFrontend(SdlOptions{.terminal = false}, problem);
  ASSERT_NE(with_display, nullptr) << problem;
  EXPECT_EQ(static_cast<SdlRealtimeFrontend&>(*with_display).display_problem(), "");
  // SDL counts the users of its video subsystem. While this front end lived, the next would share
  // its driver and never try the changed DISPLAY.
  with_display.reset();

  std::vector<uint8_t> cells(80 * 25 * 2, 0x07), rgb(320 * 200 * 3);
  pc::DisplayFrame text, picture;
  text.text = cells.data();
  picture.graphics = true;
  picture.rgb = rgb.data();
  auto stop_at_picture = [&](const char* expected_problem) {
    SCOPED_TRACE(expected_problem);
    std::string problem;
    auto frontend = CreateSdlFrontend(SdlOptions{.terminal = false}, problem);
    ASSERT_NE(frontend, nullptr) << problem;
    EXPECT_EQ(static_cast<SdlRealtimeFrontend&>(*frontend).display_problem(), expected_problem);
    // Outside the try block, so a throw on the text frame fails the test.
    frontend->OnFrame(text);
    try {
      frontend->OnFrame(picture);
      ADD_FAILURE() << "the picture went on";
    } catch (const pc::MachineStop& stop) {
      EXPECT_EQ(stop.status, 2);
      EXPECT_EQ(stop.message, std::string("no display (") + expected_problem +
                                  "); use --headless to run without a window");
    }
  };
  // Copied, as the setenv below may overwrite what getenv points to.
  std::string display = getenv("DISPLAY");
  setenv("DISPLAY", ":4093", 1);  // nobody there
  stop_at_picture("cannot open display :4093");
  // Left to choose, SDL falls back to drawing off screen: no display either.
  unsetenv("SDL_VIDEODRIVER");
  stop_at_picture("cannot open display :4093");
  unsetenv("DISPLAY");
  // With no Wayland display either, Video gives this answer before it asks SDL at all.
  stop_at_picture("DISPLAY is not set");
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
}

}  // namespace
}  // namespace host
