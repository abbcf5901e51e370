// Feeds arbitrary text to the headless script parser line by line and carries out what it
// accepted (shots excepted, so the fuzzer writes no files).
#include "host/host.h"
#include "host/run.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HostConfig cfg;
    cfg.heap_kb = 64;
    host_open_headless(cfg);
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.find("shot") == std::string::npos) host_script_line(line);
        start = end + 1;
    }
    // Bounded: enough idles for short scripts, long waits are simply cut off.
    for (int i = 0; i < 2000; ++i) {
        host_idle();
        uint16_t code = 0;
        while (host_kbd_peek(&code)) host_kbd_read();
        int16_t x, y;
        host_mouse_button_count(5, 0, &x, &y);
        host_mouse_button_count(6, 1, &x, &y);
    }
    host_close();
    return 0;
}
