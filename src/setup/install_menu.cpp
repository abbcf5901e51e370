// The "Start Installing" menu: the target directory and the overwrite switch, with the
// installer behind it; the installer reaches setup's message line, busy symbol and help
// texts through its hooks.
#include "setup/install.h"
#include "setup/setup.h"

#include <new>

#include "core/core.h"
#include "texts/texts.h"

namespace {

enum : int16_t {
    FIELD_TARGET = 1,
    FIELD_OVERWRITE = 2,
};

// What the "To " field edits before it is applied to the target path.
char g_target_edit[INSTALL_TARGET_CHARS + 1] = "";

// The message line at once: the installer's messages come while it copies, before the loop
// would draw them.
void install_message(const char* text, bool error) {
    message_set(text, error);
    g_setup_message_panel.open();
}

// setup.hlp was just copied into the target, now the current directory: read it from there.
void help_reopen() {
    text_file_close(g_setup_help_file);
    text_file_open(g_setup_help_file, "setup", nullptr);
}

void on_accept(uint16_t) {
    install_menu_accept();
}

} // namespace

void install_menu_fill() {
    InstallHooks hooks;
    hooks.message = install_message;
    hooks.busy_show = setup_busy_show;
    hooks.busy_hide = setup_busy_hide;
    hooks.help_reopen = help_reopen;
    install_set_hooks(hooks);

    Menu& m = g_setup_install_menu;
    menu_add(m, new (std::nothrow) TextField("To ", FIELD_TARGET, g_target_edit,
                                             g_install.target_path, INSTALL_TARGET_CHARS, 0));
    menu_add(m, new (std::nothrow) YesNoField("Over Write", FIELD_OVERWRITE, &g_install.overwrite,
                                              "No\0"
                                              "Yes\0",
                                              3, 0));
    menu_add(m, new (std::nothrow) OkHelpButtons());
    menu_set_on_open(m, install_menu_open);
    menu_set_on_change(m, on_accept);
}
