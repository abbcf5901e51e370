// The browser front end (web build only): the 640x480 picture drawn into the page's canvas,
// the page's keys and pointer as the PC keyboard and mouse, the speaker as Web Audio tones and
// the host clock from the browser. The page script (web_page.js) owns the canvas, the event
// queue and the user's files; this side only asks it for events and hands it pictures.
//
// Waiting for input gives the tab back to the browser (Asyncify): the program's stack is put
// aside until an event arrives or the next tick is due, so an idle tab does next to nothing.
#include "host/host_internal.h"
#include "host/keys.h"

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

// ---- The page's side -----------------------------------------------------------------------

// Draws 640x480 RGB bytes into the canvas.
EM_JS(void, web_page_show, (const uint8_t* rgb),
      { Module.belvuPage.show(HEAPU8.subarray(rgb, rgb + 640 * 480 * 3)); });

// Takes the oldest waiting page event: 0 none; 1 a key (its name, fields numlock, -, mods);
// 2 a pointer move, 3 a button press, 4 a release (fields x, y, button).
EM_JS(int, web_page_take_event, (int* fields, char* name, int name_size), {
    var e = Module.belvuPage.takeEvent();
    if (!e) return 0;
    HEAP32[fields >> 2] = e.a;
    HEAP32[(fields >> 2) + 1] = e.b;
    HEAP32[(fields >> 2) + 2] = e.c;
    stringToUTF8(e.name || "", name, name_size);
    return e.kind;
});

// Resolves after ms milliseconds or as soon as a page event arrives, whichever is first;
// idle says the program waits for input (rather than for time alone).
EM_ASYNC_JS(void, web_page_wait, (int ms, int idle), { await Module.belvuPage.wait(ms, idle); });

EM_JS(void, web_page_tone, (int hz, int ms), { Module.belvuPage.tone(hz, ms); });
EM_JS(void, web_page_pointer, (int shown), { Module.belvuPage.pointer(shown); });
EM_JS(void, web_page_feature_line, (const char* text),
      { Module.belvuPage.featureLine(UTF8ToString(text)); });
// The page keeps the user's files of the run folder in the browser's storage; it looks for
// changed ones no more often than it finds worthwhile.
EM_JS(void, web_page_keep_files, (), { Module.belvuPage.keepFiles(); });
// The program has ended: its last files are kept and the page says so.
EM_JS(void, web_page_ended, (), { Module.belvuPage.ended(); });
EM_JS(double, web_page_now_ms, (), { return performance.now(); });

namespace host_detail {

namespace {

// A busy stretch without a wait longer than this gives the tab back once, so the page can
// paint and take input.
constexpr double BURST_YIELD_MS = 50;
// The bottom panel, where the feature line is written.
constexpr int FEATURE_LINE_TOP = 446, FEATURE_LINE_BOTTOM = 477;

enum PageEvent { EVENT_NONE = 0, EVENT_KEY, EVENT_MOVE, EVENT_PRESS, EVENT_RELEASE };

class WebFrontEnd : public FrontEnd {
  public:
    // The front end goes down when the program has ended; main's return is not seen by the
    // page once the program has waited (Asyncify), so the page hears it from here.
    ~WebFrontEnd() override { web_page_ended(); }
    void idle() override;
    void wait_tick() override;
    void pump() override;
    void on_tick_read() override;
    void speaker_tone(uint16_t hz, uint16_t ms) override;
    void delay_ms(uint16_t ms) override;
    void pointer_visible(bool shown) override { web_page_pointer(shown ? 1 : 0); }
    void text_drawn(int x, int y, const char* text) override;

  private:
    void present();
    void present_if_dirty() {
        if (vga_peek_dirty()) present();
    }
    // Gives the tab back for up to ms milliseconds (less when an event arrives).
    void yield(int ms, bool idle = false);

    std::vector<uint8_t> rgb_ = std::vector<uint8_t>(640 * 480 * 3);
    std::string feature_line_, shown_line_;
    double last_yield_ = 0;
};

void WebFrontEnd::present() {
    vga_take_dirty();
    vga_render_rgb(rgb_.data());
    web_page_show(rgb_.data());
    if (feature_line_ != shown_line_) {
        shown_line_ = feature_line_;
        web_page_feature_line(shown_line_.c_str());
    }
}

void WebFrontEnd::yield(int ms, bool idle) {
    web_page_wait(ms < 0 ? 0 : ms, idle ? 1 : 0);
    last_yield_ = web_page_now_ms();
}

void WebFrontEnd::pump() {
    int fields[4] = {0, 0, 0, 0};
    char name[32] = {0};
    for (;;) {
        const int kind = web_page_take_event(fields, name, static_cast<int>(sizeof name));
        if (kind == EVENT_NONE) break;
        if (kind == EVENT_KEY) {
            uint16_t code = 0;
            if (key_code_with_mods(name, static_cast<unsigned>(fields[2]), fields[0] != 0, &code))
                kbd_push(code);
        } else {
            mouse_moved(fields[0], fields[1]);
            if (kind != EVENT_MOVE) mouse_button(fields[2], kind == EVENT_PRESS);
        }
    }
}

void WebFrontEnd::idle() {
    pump();
    if (kbd_count() != 0) return;
    present_if_dirty();
    web_page_keep_files();
    yield(clock_ms_to_next_tick(), true);
    pump();
}

void WebFrontEnd::wait_tick() {
    present_if_dirty();
    const int32_t start = clock_ticks_now();
    const double began = web_page_now_ms();
    // The time guard only matters if the host clock stands still or jumps.
    while (clock_ticks_now() == start && web_page_now_ms() - began < 200) {
        yield(clock_ms_to_next_tick());
        pump();
    }
}

// A long drawing burst is shown, and the tab served, now and then on the way.
void WebFrontEnd::on_tick_read() {
    if (web_page_now_ms() - last_yield_ < BURST_YIELD_MS) return;
    present_if_dirty();
    yield(0);
}

void WebFrontEnd::speaker_tone(uint16_t hz, uint16_t ms) {
    if (hz != 0) web_page_tone(hz, ms);
    delay_ms(ms);
}

void WebFrontEnd::delay_ms(uint16_t ms) {
    present_if_dirty();
    const double until = web_page_now_ms() + ms;
    for (double now = web_page_now_ms(); now < until; now = web_page_now_ms())
        yield(static_cast<int>(until - now + 0.999));
    pump();
}

void WebFrontEnd::text_drawn(int /*x*/, int y, const char* text) {
    if (y < FEATURE_LINE_TOP || y > FEATURE_LINE_BOTTOM) return;
    std::string line = text;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    feature_line_ = line;
}

} // namespace

// The browser tab is this build's window.
std::unique_ptr<FrontEnd> make_window_front_end(const HostConfig& /*cfg*/, std::string* /*error*/) {
    return std::make_unique<WebFrontEnd>();
}

} // namespace host_detail
