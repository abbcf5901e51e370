// The Quiz menu: the score and the question's answers.
#include "menus/menus_internal.h"

// The quiz dialog's controls belong with the quiz set-up; until it exists the menu opens
// with its button row.
void quiz_menu_fill() {
    if (g_quiz_menu.children == nullptr) add_ok_help(g_quiz_menu);
}
