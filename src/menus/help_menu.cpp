// The Help menu: the topics of the help file, shown in the help viewer beside it.
#include "menus/menus_internal.h"

#include "core/core.h"

namespace {

// The Help menu saves no background: the globe under it and the help viewer is drawn
// again once no pop-up is left.
void help_menu_on_open() {
    event_raise(EV_REDRAW);
}

} // namespace

void help_menu_fill() {
    menu_set_on_open(g_help_menu, help_menu_on_open);
    add_ok_help(g_help_menu);
}
