// The SDL2 window front end: the 640x480 picture scaled by a whole factor, host keys and the
// host pointer as the PC keyboard and mouse, the speaker through SDL audio, the host clock.
// Waiting sleeps in SDL_WaitEventTimeout until the next tick boundary or a host event.
#include "host/host_internal.h"
#include "host/keys.h"

#include "host/sdl_calls.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace host_detail {

namespace {

constexpr int ESCAPE_LIMIT = 100;
// A drawing burst longer than this is shown from host_tick_read, about one display refresh.
constexpr Uint32 BURST_PRESENT_MS = 16;
// Samples per second, for one channel of 16-bit sound.
constexpr int AUDIO_RATE = 22050;

// Keeps the standard error quiet while it lives: the sound library prints a page of
// complaints on a machine without a sound card, which says nothing a user can act on.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

// The keypad by scan code, whatever NumLock makes of its symbols, and the other named keys
// by symbol; the names are those of the key table.
struct KeypadName {
    SDL_Scancode scancode;
    const char* name;
};
constexpr KeypadName KEYPAD_NAMES[] = {
    {SDL_SCANCODE_KP_0, "KP0"},          {SDL_SCANCODE_KP_1, "KP1"},
    {SDL_SCANCODE_KP_2, "KP2"},          {SDL_SCANCODE_KP_3, "KP3"},
    {SDL_SCANCODE_KP_4, "KP4"},          {SDL_SCANCODE_KP_5, "KP5"},
    {SDL_SCANCODE_KP_6, "KP6"},          {SDL_SCANCODE_KP_7, "KP7"},
    {SDL_SCANCODE_KP_8, "KP8"},          {SDL_SCANCODE_KP_9, "KP9"},
    {SDL_SCANCODE_KP_PERIOD, "KPDot"},   {SDL_SCANCODE_KP_PLUS, "KPPlus"},
    {SDL_SCANCODE_KP_MINUS, "KPMinus"},  {SDL_SCANCODE_KP_MULTIPLY, "KPStar"},
    {SDL_SCANCODE_KP_DIVIDE, "KPSlash"}, {SDL_SCANCODE_KP_ENTER, "KPEnter"},
};
struct SymbolName {
    SDL_Keycode sym;
    const char* name;
};
constexpr SymbolName SYMBOL_NAMES[] = {
    {SDLK_UP, "Up"},
    {SDLK_DOWN, "Down"},
    {SDLK_LEFT, "Left"},
    {SDLK_RIGHT, "Right"},
    {SDLK_HOME, "Home"},
    {SDLK_END, "End"},
    {SDLK_PAGEUP, "PgUp"},
    {SDLK_PAGEDOWN, "PgDn"},
    {SDLK_INSERT, "Insert"},
    {SDLK_DELETE, "Delete"},
    {SDLK_RETURN, "Enter"},
    {SDLK_ESCAPE, "Escape"},
    {SDLK_BACKSPACE, "Backspace"},
    {SDLK_TAB, "Tab"},
    {SDLK_SPACE, "Space"},
};

// Host key to the name used by the key table; empty when the PC has no such key.
std::string key_name(const SDL_Keysym& k) {
    for (const KeypadName& key : KEYPAD_NAMES)
        if (key.scancode == k.scancode) return key.name;
    for (const SymbolName& key : SYMBOL_NAMES)
        if (key.sym == k.sym) return key.name;
    if (k.sym >= SDLK_F1 && k.sym <= SDLK_F12) return "F" + std::to_string(k.sym - SDLK_F1 + 1);
    if (k.sym > 32 && k.sym < 127) return std::string(1, static_cast<char>(k.sym));
    return "";
}

class WindowFrontEnd : public FrontEnd {
  public:
    WindowFrontEnd() = default;
    // Releases things in the reverse order of their creation. The handles start as null or 0, so
    // this also cleans up after an open that stopped halfway.
    ~WindowFrontEnd() override;
    // On failure it fills error and returns false without releasing anything; the destructor does
    // that when make_window_front_end drops the object.
    bool open(const HostConfig& cfg, std::string* error);

    void idle() override;
    void wait_tick() override;
    void pump() override;
    void on_tick_read() override;
    void speaker_tone(uint16_t hz, uint16_t ms) override;
    void delay_ms(uint16_t ms) override;
    void pointer_visible(bool shown) override {
        sdl().SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    }
    void pointer_warp(int16_t x, int16_t y) override;

  private:
    void handle(const SDL_Event& ev);
    void present();
    void present_if_dirty() {
        if (vga_peek_dirty()) present();
    }
    void closing_escape();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_AudioDeviceID audio_ = 0;
    // One 640x480 picture at 3 bytes a pixel, kept between frames so that drawing doesn't
    // allocate.
    std::vector<uint8_t> rgb_ = std::vector<uint8_t>(640 * 480 * 3);
    // SDL_GetTicks time of the latest present, from which on_tick_read measures the length of a
    // burst.
    Uint32 last_present_ = 0;
    // Set once the window has been asked to close, and not cleared again; from then on idle feeds
    // Escape keys.
    bool closing_ = false;
    int escapes_ = 0;
};

WindowFrontEnd::~WindowFrontEnd() {
    if (!sdl().SDL_Quit) return; // SDL never came up
    if (audio_) sdl().SDL_CloseAudioDevice(audio_);
    if (texture_) sdl().SDL_DestroyTexture(texture_);
    if (renderer_) sdl().SDL_DestroyRenderer(renderer_);
    if (window_) sdl().SDL_DestroyWindow(window_);
    sdl().SDL_Quit();
}

bool WindowFrontEnd::open(const HostConfig& cfg, std::string* error) {
    // SDL would fall back to an invisible off-screen window; nobody could see or end it.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        *error = "no display: use --headless";
        return false;
    }
    if (std::string why; !sdl_load(&why)) {
        *error = "no display: use --headless (" + why + ")";
        return false;
    }
    sdl().SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (sdl().SDL_Init(SDL_INIT_VIDEO) != 0) {
        *error = std::string("no display: use --headless (") + sdl().SDL_GetError() + ")";
        return false;
    }
    int scale = cfg.scale;
    if (scale < 1) {
        SDL_Rect usable{};
        scale = sdl().SDL_GetDisplayUsableBounds(0, &usable) == 0
                    ? window_scale_to_fit(usable.w, usable.h)
                    : 1;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (cfg.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = sdl().SDL_CreateWindow("Belvu", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     640 * scale, 480 * scale, flags);
    if (!window_) {
        *error = std::string("no display: use --headless (") + sdl().SDL_GetError() + ")";
        return false;
    }
    renderer_ = sdl().SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = sdl().SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        *error = std::string("cannot draw in the window: ") + sdl().SDL_GetError();
        return false;
    }
    // Whole-number scaling, letterboxed in full screen; pointer events arrive in 640x480.
    sdl().SDL_RenderSetLogicalSize(renderer_, 640, 480);
    sdl().SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    texture_ = sdl().SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24,
                                       SDL_TEXTUREACCESS_STREAMING, 640, 480);
    if (!texture_) {
        *error = std::string("cannot draw in the window: ") + sdl().SDL_GetError();
        return false;
    }
    {
        // Without a sound device the speaker's tones only take their time; nothing to say.
        QuietStderr quiet;
        if (sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want{}, have{};
            want.freq = AUDIO_RATE;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = 512;
            audio_ = sdl().SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (audio_) sdl().SDL_PauseAudioDevice(audio_, 0);
        }
    }
    sdl().SDL_ShowCursor(SDL_DISABLE);
    present();
    return true;
}

void WindowFrontEnd::present() {
    vga_take_dirty();
    vga_render_rgb(rgb_.data());
    sdl().SDL_UpdateTexture(texture_, nullptr, rgb_.data(), 640 * 3);
    sdl().SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    sdl().SDL_RenderClear(renderer_);
    sdl().SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    sdl().SDL_RenderPresent(renderer_);
    last_present_ = sdl().SDL_GetTicks();
}

void WindowFrontEnd::handle(const SDL_Event& ev) {
    switch (ev.type) {
    case SDL_QUIT:
        closing_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
            ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            present();
        break;
    case SDL_KEYDOWN: {
        const SDL_Keysym& k = ev.key.keysym;
        if ((k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && (k.mod & KMOD_ALT)) {
            if (!ev.key.repeat) {
                const bool full = sdl().SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                sdl().SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            break;
        }
        // Ctrl+F4 changes diskettes, as in the usual DOS emulators; the program never sees it.
        // Without diskette drives it stays an ordinary key.
        if (k.sym == SDLK_F4 && (k.mod & KMOD_CTRL) && !(k.mod & (KMOD_ALT | KMOD_SHIFT)) &&
            drives_swap_all(!ev.key.repeat))
            break;
        const std::string name = key_name(k);
        if (name.empty()) break;
        unsigned mods = KEY_PLAIN;
        if (k.mod & KMOD_SHIFT) mods |= KEY_SHIFT;
        if (k.mod & KMOD_CTRL) mods |= KEY_CTRL;
        if (k.mod & KMOD_ALT) mods |= KEY_ALT;
        // Caps Lock shifts letters only.
        if ((k.mod & KMOD_CAPS) && name.size() == 1 &&
            std::isalpha(static_cast<unsigned char>(name[0])))
            mods ^= KEY_SHIFT;
        uint16_t code = 0;
        if (key_code_with_mods(name, mods, (k.mod & KMOD_NUM) != 0, &code)) kbd_push(code);
        break;
    }
    case SDL_MOUSEMOTION:
        mouse_moved(ev.motion.x, ev.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = ev.button.button == SDL_BUTTON_LEFT    ? 0
                           : ev.button.button == SDL_BUTTON_RIGHT ? 1
                                                                  : -1;
        mouse_moved(ev.button.x, ev.button.y);
        if (button >= 0) mouse_button(button, ev.type == SDL_MOUSEBUTTONDOWN);
        break;
    }
    default:
        break;
    }
}

void WindowFrontEnd::pump() {
    SDL_Event ev;
    while (sdl().SDL_PollEvent(&ev)) handle(ev);
}

// Closing the window is Escape pressed until the program ends, as a user would.
void WindowFrontEnd::closing_escape() {
    if (!closing_ || kbd_count() != 0) return;
    if (escapes_ >= ESCAPE_LIMIT)
        host_fail("host: the program did not end after the window was closed; giving up",
                  HOST_EXIT_SCRIPT_GAVE_UP);
    kbd_push(0x011B);
    ++escapes_;
}

void WindowFrontEnd::idle() {
    pump();
    closing_escape();
    if (kbd_count() != 0) return;
    present_if_dirty();
    SDL_Event ev;
    if (sdl().SDL_WaitEventTimeout(&ev, clock_ms_to_next_tick())) {
        handle(ev);
        pump();
    }
}

void WindowFrontEnd::wait_tick() {
    present_if_dirty();
    const int32_t start = clock_ticks_now();
    const Uint32 began = sdl().SDL_GetTicks();
    // The time guard only matters if the host clock stands still or jumps.
    while (clock_ticks_now() == start && sdl().SDL_GetTicks() - began < 200) {
        SDL_Event ev;
        if (sdl().SDL_WaitEventTimeout(&ev, clock_ms_to_next_tick())) handle(ev);
    }
}

void WindowFrontEnd::on_tick_read() {
    const Uint32 now = sdl().SDL_GetTicks();
    if (now - last_present_ < BURST_PRESENT_MS) return;
    pump();
    present_if_dirty();
}

void WindowFrontEnd::speaker_tone(uint16_t hz, uint16_t ms) {
    if (!audio_ || hz == 0) {
        if (!audio_) speaker_log(hz, ms);
        delay_ms(ms);
        return;
    }
    const int samples = AUDIO_RATE * ms / 1000;
    std::vector<int16_t> wave(static_cast<size_t>(samples));
    const int half = AUDIO_RATE / (2 * hz) > 0 ? AUDIO_RATE / (2 * hz) : 1;
    for (int i = 0; i < samples; ++i) wave[static_cast<size_t>(i)] = (i / half) % 2 ? -6000 : 6000;
    sdl().SDL_QueueAudio(audio_, wave.data(), static_cast<Uint32>(wave.size() * sizeof(int16_t)));
    delay_ms(ms);
}

void WindowFrontEnd::delay_ms(uint16_t ms) {
    present_if_dirty();
    sdl().SDL_Delay(ms);
    pump();
}

void WindowFrontEnd::pointer_warp(int16_t x, int16_t y) {
    int wx = 0, wy = 0;
    sdl().SDL_RenderLogicalToWindow(renderer_, x, y, &wx, &wy);
    sdl().SDL_WarpMouseInWindow(window_, wx, wy);
}

} // namespace

std::unique_ptr<FrontEnd> make_window_front_end(const HostConfig& cfg, std::string* error) {
    auto fe = std::make_unique<WindowFrontEnd>();
    // Returning null destroys the half-opened front end, whose destructor closes what was created;
    // error holds the reason.
    if (!fe->open(cfg, error)) return nullptr;
    return fe;
}

} // namespace host_detail
