// The headless front end: no window and no audio, a virtual clock, and input from a script.
// Each host_idle carries out one script step that gives input or lets one tick pass (shots
// are taken on the way), so the same script and start time always give the same run.
#include "host/host_internal.h"
#include "host/keys.h"

#include <cctype>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace host_detail {

namespace {

// Escape presses at the end of a script before the run is given up.
constexpr int ESCAPE_LIMIT = 100;
// The longest single wait a script may ask for: one week.
constexpr int64_t MAX_WAIT_MS = 7LL * 86400 * 1000;

enum class StepKind { Key, Click, Wait, Shot, Swap };

struct Step {
    StepKind kind;
    uint16_t code = 0;
    int x = 0, y = 0, button = 0;
    int32_t wait_ticks = 0;
    std::string path;
    char drive = 0;
    int line = 0;
};

// Runs of whitespace count as one separator and no word comes out empty, so callers may look at a
// word's first character without a check.
std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// Digits only, so a sign is refused. At most nine digits are taken, which keeps v below
// 1,000,000,000 and inside an int. *out is written only on success.
bool parse_int(const std::string& s, int lo, int hi, int* out) {
    if (s.empty() || s.size() > 9) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi) return false;
    *out = v;
    return true;
}

// Seconds with up to three decimals, as milliseconds.
bool parse_seconds(const std::string& s, int64_t* ms) {
    const size_t dot = s.find('.');
    const std::string whole = s.substr(0, dot);
    // Either side of the point may be missing, but not both: ".5" gives 500 and "5." gives 5000.
    std::string frac = dot == std::string::npos ? "" : s.substr(dot + 1);
    if (whole.empty() && frac.empty()) return false;
    if (whole.size() > 7 || frac.size() > 3) return false;
    int64_t v = 0;
    for (char c : whole) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    // Always takes three decimal places, with zeros for the missing ones: "1.5" goes 1, 15, 150,
    // 1500. A second point lands in frac and is refused here as a non-digit.
    for (size_t i = 0; i < 3; ++i) {
        const char c = i < frac.size() ? frac[i] : '0';
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > MAX_WAIT_MS) return false;
    *ms = v;
    return true;
}

} // namespace

// A queue of steps, filled by add_line and emptied from the front by idle. Lines are checked when
// they are added, so idle meets only well-formed steps. The other overrides just move the virtual
// clock and leave the queue alone.
class HeadlessFrontEnd : public FrontEnd {
  public:
    explicit HeadlessFrontEnd(bool escape_at_end) : escape_at_end_(escape_at_end) {}

    bool add_line(const std::string& raw, std::string* error);
    int steps_left() const { return static_cast<int>(steps_.size()); }

    void idle() override;
    void wait_tick() override { clock_advance_ticks(1); }
    // The clock moves by the length of the tone, so the program sees the time pass that a real
    // tone would take.
    void speaker_tone(uint16_t hz, uint16_t ms) override {
        speaker_log(hz, ms);
        clock_advance_ms(ms);
    }
    void delay_ms(uint16_t ms) override { clock_advance_ms(ms); }

  private:
    void take_shot(const Step& s);
    void end_of_script();

    bool escape_at_end_;
    bool numlock_ = true; // as most PCs start
    // Counts every line ever given to add_line, blank lines and comments included, so it matches
    // the script's own numbering.
    int lines_ = 0;
    int escapes_ = 0;
    bool wait_started_ = false;
    // Means something only while wait_started_ is set: the elapsed tick count at which the front
    // Wait step is over.
    int64_t wait_until_ = 0;
    std::deque<Step> steps_;
};

bool HeadlessFrontEnd::add_line(const std::string& raw, std::string* error) {
    ++lines_;
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank by any whitespace (\v and \f too), or a comment.
    const std::vector<std::string> w = split_words(line);
    if (w.empty() || w[0][0] == '#') return true;
    const size_t first = line.find(w[0]);
    const std::string& cmd = w[0];
    Step s{};
    s.line = lines_;
    auto fail = [error](const std::string& why) {
        *error = why;
        return false;
    };
    if (cmd == "key") {
        if (w.size() < 2 || w.size() > 3) return fail("key takes a key name or 0xCODE and a count");
        uint16_t code = 0;
        if (!key_code_from_name(w[1], numlock_, &code)) return fail("unknown key \"" + w[1] + "\"");
        int n = 1;
        if (w.size() == 3 && !parse_int(w[2], 1, 1000, &n))
            return fail("key count must be 1..1000");
        s.kind = StepKind::Key;
        s.code = code;
        for (int i = 0; i < n; ++i) steps_.push_back(s);
        return true;
    }
    if (cmd == "type") {
        // The text is everything after "type " exactly as written, spaces included.
        const size_t at = line.find("type", first) + 4;
        if (at >= line.size() || (line[at] != ' ' && line[at] != '\t'))
            return fail("type needs a text");
        const std::string text = line.substr(at + 1);
        std::vector<Step> typed;
        for (char c : text) {
            uint16_t code = 0;
            if (!key_code_from_char(c, &code))
                return fail(std::string("cannot type the character '") + c + "'");
            s.kind = StepKind::Key;
            s.code = code;
            typed.push_back(s);
        }
        steps_.insert(steps_.end(), typed.begin(), typed.end());
        return true;
    }
    if (cmd == "click" || cmd == "rclick") {
        if (w.size() != 3 || !parse_int(w[1], 0, 639, &s.x) || !parse_int(w[2], 0, 479, &s.y))
            return fail(cmd + " takes X (0..639) and Y (0..479)");
        s.kind = StepKind::Click;
        s.button = cmd == "click" ? 0 : 1;
        steps_.push_back(s);
        return true;
    }
    if (cmd == "wait") {
        int64_t ms = 0;
        if (w.size() != 2 || !parse_seconds(w[1], &ms))
            return fail("wait takes seconds (0 to 604800, up to 3 decimals)");
        s.kind = StepKind::Wait;
        s.wait_ticks = static_cast<int32_t>((ms * HOST_TICKS_PER_DAY + 43200000) / 86400000);
        if (s.wait_ticks > 0) steps_.push_back(s);
        return true;
    }
    if (cmd == "shot") {
        if (w.size() != 2) return fail("shot takes one file name");
        const std::string& path = w[1];
        if (path.size() < 5 || path.compare(path.size() - 4, 4, ".png") != 0)
            return fail("shot file must end in .png");
        s.kind = StepKind::Shot;
        s.path = path;
        // An installed run works in its (read-only) data folder: a shot is written where the
        // program was started, as a user would expect. With --dir it lands in DIR as before.
        if (!host_user_folder().empty()) {
            std::error_code ec;
            s.path = std::filesystem::absolute(path, ec).string();
        }
        steps_.push_back(s);
        return true;
    }
    if (cmd == "swap") {
        // The next diskette into the drive, in order with the input around it.
        if (w.size() != 2 || !(w[1].size() == 1 || (w[1].size() == 2 && w[1][1] == ':')) ||
            !std::isalpha(static_cast<unsigned char>(w[1][0])))
            return fail("swap takes a drive letter");
        s.kind = StepKind::Swap;
        s.drive = w[1][0];
        steps_.push_back(s);
        return true;
    }
    if (cmd == "numlock") {
        if (w.size() != 2 || (w[1] != "on" && w[1] != "off"))
            return fail("numlock takes on or off");
        // NumLock decides the keypad codes of the key lines after it.
        numlock_ = w[1] == "on";
        return true;
    }
    return fail("unknown command \"" + cmd + "\"");
}

void HeadlessFrontEnd::take_shot(const Step& s) {
    static uint8_t indexes[640 * 480];
    host_vga_snapshot(indexes);
    uint8_t registers[17];
    host_vga_palette(registers);
    uint8_t rgb[16][3];
    for (int i = 0; i < 16; ++i) host_vga_rgb(registers[i], &rgb[i][0], &rgb[i][1], &rgb[i][2]);
    // A relative name is the run folder's, even after setup moved to another drive.
    std::string path = s.path;
    if (!path.empty() && path[0] != '/' && !drives_run_folder().empty())
        path = drives_run_folder() + "/" + path;
    if (!host_png_write(path, indexes, 640, 480, rgb))
        std::fprintf(stderr, "host: script line %d: could not write the shot %s\n", s.line,
                     path.c_str());
}

void HeadlessFrontEnd::end_of_script() {
    if (escape_at_end_ && kbd_count() == 0) {
        if (escapes_ >= ESCAPE_LIMIT)
            host_fail("host: the program did not end after " + std::to_string(ESCAPE_LIMIT) +
                          " Escape presses at the end of the script; giving up",
                      HOST_EXIT_SCRIPT_GAVE_UP);
        kbd_push(0x011B);
        ++escapes_;
    }
    clock_advance_ticks(1);
}

void HeadlessFrontEnd::idle() {
    vga_take_dirty();
    while (!steps_.empty()) {
        Step& s = steps_.front();
        switch (s.kind) {
        case StepKind::Shot:
            take_shot(s);
            steps_.pop_front();
            continue;
        case StepKind::Swap:
            if (host_drive_swap(s.drive) < 0)
                std::fprintf(stderr, "host: script line %d: drive %c: is not mapped\n", s.line,
                             s.drive);
            steps_.pop_front();
            continue;
        case StepKind::Key:
            // A full buffer keeps the key back; time passes until the program reads.
            if (!kbd_push(s.code)) {
                clock_advance_ticks(1);
                return;
            }
            steps_.pop_front();
            return;
        case StepKind::Click:
            mouse_moved(s.x, s.y);
            mouse_button(s.button, true);
            mouse_button(s.button, false);
            steps_.pop_front();
            return;
        case StepKind::Wait:
            if (!wait_started_) {
                wait_started_ = true;
                wait_until_ = clock_virtual_elapsed() + s.wait_ticks;
            }
            if (clock_virtual_elapsed() >= wait_until_) {
                wait_started_ = false;
                steps_.pop_front();
                continue;
            }
            clock_advance_ticks(1);
            return;
        }
    }
    end_of_script();
}

std::unique_ptr<FrontEnd> make_headless_front_end(const HostConfig&, bool escape_at_end) {
    return std::make_unique<HeadlessFrontEnd>(escape_at_end);
}

// The class is only declared in host_internal.h, so the rest of the host layer reaches its members
// through free functions like this one.
bool headless_script_line(HeadlessFrontEnd& fe, const std::string& line, std::string* error) {
    return fe.add_line(line, error);
}

int headless_steps_left(const HeadlessFrontEnd& fe) {
    return fe.steps_left();
}

HeadlessFrontEnd* headless_front_end() {
    // The cast gives null when the active front end is of another type.
    return dynamic_cast<HeadlessFrontEnd*>(&front_end());
}

// Reads a whole script file; false with "FILE line N: why" on the first bad line.
bool headless_load_script(HeadlessFrontEnd& fe, const std::string& path, std::string* error,
                          bool* not_found) {
    // A folder opens as a stream and reads as nothing: it is no script.
    std::error_code ec;
    std::ifstream in;
    if (!std::filesystem::is_directory(path, ec)) in.open(path);
    if (!in.is_open() || !in) {
        *error = "cannot read the script " + path;
        if (not_found) *not_found = true;
        return false;
    }
    std::string line, why;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (!fe.add_line(line, &why)) {
            *error = path + " line " + std::to_string(n) + ": " + why;
            return false;
        }
    }
    return true;
}

} // namespace host_detail
