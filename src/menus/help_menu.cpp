// The Help menu: the topics of the help file, shown in the help viewer beside it. A click on
// an entry shows topic 100 + its id; the viewer shows topic 100 while the menu is open.
#include <new>

#include "core/core.h"
#include "menus/menus_internal.h"

namespace {

constexpr const char* HELP_ENTRIES[] = {
    "About Belvu",
    "Moving Around The World",
    "Basic Screen Layout",
    "Menu Functions And Layout ",
    "Selecting And Changing Values",
    "The Time And Output Lines",
};

// The Help menu saves no background: the globe under it and the help viewer is drawn
// again once no pop-up is left.
void help_menu_on_open() {
    event_raise(EV_REDRAW);
}

} // namespace

void help_menu_fill() {
    int16_t id = 1;
    for (const char* label : HELP_ENTRIES)
        menu_add(g_help_menu, new (std::nothrow) Control(label, id++));
    menu_set_on_open(g_help_menu, help_menu_on_open);
    add_ok_help(g_help_menu);
}
