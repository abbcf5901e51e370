// The "Start Installing" menu until the installer takes its place: it says that Belvu is
// installed from its diskettes, and the installer's key hook uses no key.
#include "setup/setup.h"

#include <new>

namespace {

constexpr int16_t INSTALL_TEXT_CHARS = 27;

void install_menu_open() {
    message_set("Belvu is installed from its diskettes.", false);
}

} // namespace

void install_menu_fill() {
    Menu& m = g_setup_install_menu;
    static const char* const LINES[] = {"Belvu is installed from its",
                                        "diskettes: start setup from", "the diskette drive."};
    int16_t id = 1;
    for (const char* line : LINES)
        menu_add(m, new (std::nothrow) DisplayField(nullptr, id++, line, INSTALL_TEXT_CHARS));
    menu_add(m, new (std::nothrow) OkHelpButtons());
    menu_set_on_open(m, install_menu_open);
}

int16_t install_key(int16_t) {
    return 0;
}

void install_stop_waiting() {}
