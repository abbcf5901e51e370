// The Save/Quit menu: saving, restoring and deleting named views, the screen snapshot, and
// the end of the program.
#include "menus/menus_internal.h"

#include <cstring>
#include <new>

#include "core/core.h"

#include "views/views.h"

// The menu's tables are view_list's.
static_assert(SAVED_VIEW_SLOTS == VIEW_LIST_MAX && SAVED_VIEW_NAME_SIZE == VIEW_NAME_MAX + 1);

int16_t g_start_save_now = 0;
int16_t g_save_now = 0;
int16_t g_save_snapshot = 0;
int16_t g_restore_now = 0;
int16_t g_delete_now = 0;
int16_t g_quit_now = 0;
int16_t g_saved_index = 0;
char g_saved_names[SAVED_VIEW_SLOTS][SAVED_VIEW_NAME_SIZE];
char g_save_name[SAVED_VIEW_NAME_SIZE] = "unnamed";

namespace {

enum : int16_t {
    ID_START = 1,
    ID_NAME = 2,
    ID_SAVE = 3,
    ID_SNAPSHOT = 4,
    ID_SAVED = 5,
    ID_RESTORE = 6,
    ID_DELETE = 7,
    ID_QUIT = 8,
};

const char NO_YES[] = "No\0Yes";
const int16_t SAVED_VALUES[VIEW_LIST_MAX] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// The "Save Name" field edits this copy; Ok applies it to g_save_name.
char g_save_name_edit[VIEW_NAME_MAX + 1];
// The "Saved " field, whose count follows the views found at each opening.
ChoiceField* g_saved_field = nullptr;

const char* chosen_name() {
    return g_saved_names[g_saved_index >= 0 && g_saved_index < VIEW_LIST_MAX ? g_saved_index : 0];
}

void save_view(const char* name) {
    // A view that could not be written is said so on the feature line, not passed over.
    if (view_save(name) != 1) error_add(MSG_COULD_NOT_WRITE, SEV_WARN, SITE_VIEW_NOT_SAVED);
}

} // namespace

void save_menu_on_open() {
    g_start_save_now = g_save_now = g_save_snapshot = 0;
    g_restore_now = g_delete_now = g_quit_now = 0;
    // Emptied first, so a name left from an earlier opening is never restored or deleted.
    std::memset(g_saved_names, 0, sizeof g_saved_names);
    const int found = view_list(g_saved_names);
    if (g_saved_index >= found) g_saved_index = 0;
    if (g_saved_field) g_saved_field->count = static_cast<int16_t>(found);
}

void save_menu_on_change(uint16_t mask) {
    if (mask == 0) return;
    if (g_start_save_now)
        save_view("start");
    else if (g_save_now)
        save_view(g_save_name);
    if (g_save_snapshot) event_raise(static_cast<EventFlags>(EV_SNAPSHOT | EV_REDRAW));
    if (g_quit_now) {
        event_raise(EV_QUIT);
        return;
    }
    if (g_restore_now) {
        const int16_t r = view_restore(chosen_name());
        event_raise(EV_EYE_MOVED);
        if (r < 0) error_add(MSG_GARBAGE_IN_FILE, SEV_ERROR, SITE_SAVED_VIEW_DAMAGED);
    } else if (g_delete_now) {
        view_delete(chosen_name());
        g_delete_now = 0;
    }
}

void save_menu_fill() {
    Menu& m = g_save_menu;
    menu_add(m, new (std::nothrow)
                    YesNoField("Save For Start", ID_START, &g_start_save_now, NO_YES, 5, 0));
    menu_add(m, new (std::nothrow) TextField("Save Name", ID_NAME, g_save_name_edit, g_save_name,
                                             VIEW_NAME_MAX, 0x12));
    menu_add(m, new (std::nothrow) YesNoField("Save     ", ID_SAVE, &g_save_now, NO_YES, 5, 0));
    menu_add(m, new (std::nothrow)
                    YesNoField("WritePCX ", ID_SNAPSHOT, &g_save_snapshot, NO_YES, 5, 0));
    g_saved_field = new (std::nothrow) ChoiceField("Saved ", ID_SAVED, &g_saved_index, SAVED_VALUES,
                                                   &g_saved_names[0][0], 0, VIEW_NAME_MAX, 0);
    menu_add(m, g_saved_field);
    menu_add(m,
             new (std::nothrow) YesNoField("Restore  ", ID_RESTORE, &g_restore_now, NO_YES, 5, 0));
    menu_add(m, new (std::nothrow) YesNoField("Delete   ", ID_DELETE, &g_delete_now, NO_YES, 5, 0));
    menu_add(m, new (std::nothrow) YesNoField("Quit     ", ID_QUIT, &g_quit_now, NO_YES, 5, 0));
    menu_set_on_open(m, save_menu_on_open);
    menu_set_on_change(m, save_menu_on_change);
    add_ok_clear_cancel_help(m);
}
