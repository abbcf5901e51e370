// The Quiz menu: the four answers of the question and the score. While it is open a click on
// the globe asks a question; the keys 1 to 4 or a click on an answer reply, a click on the
// score clears it.
#include <new>

#include "features/features.h"
#include "menus/menus_internal.h"

namespace {

constexpr int16_t SCORE_ID = 5;
constexpr int16_t SCORE_CHARS = 9;

DisplayField* g_answer_fields[QUIZ_ANSWER_COUNT] = {};
DisplayField* g_score_field = nullptr;

int16_t quiz_menu_is_open() {
    return g_quiz_menu.is_open;
}

void quiz_menu_answers_changed() {
    if (!g_quiz_menu.is_open) return;
    for (DisplayField* f : g_answer_fields)
        if (f) display_field_refresh(*f);
}

void quiz_menu_score_changed() {
    if (g_quiz_menu.is_open && g_score_field) display_field_refresh(*g_score_field);
}

// Keys and clicks while the menu is open; time-outs carry no answer.
int16_t quiz_menu_hook(int16_t code) {
    if (!g_quiz_menu.is_open || code == EVENT_NONE || code == EVENT_TIMEOUT) return 0;
    return quiz_answer(code, g_quiz_menu.hit) != 0 ? 1 : 0;
}

} // namespace

void quiz_menu_fill() {
    Menu& m = g_quiz_menu;
    static const char* const labels[QUIZ_ANSWER_COUNT] = {"1", "2", "3", "4"};
    for (int i = 0; i < QUIZ_ANSWER_COUNT; ++i) {
        g_answer_fields[i] = new (std::nothrow) FramedDisplayField(
            labels[i], static_cast<int16_t>(i + 1), g_quiz.answers[i], QUIZ_ANSWER_CHARS);
        menu_add(m, g_answer_fields[i]);
    }
    g_score_field =
        new (std::nothrow) FramedDisplayField("Score", SCORE_ID, g_quiz.score_text, SCORE_CHARS);
    menu_add(m, g_score_field);
    menu_set_on_open(m, quiz_open);
    add_ok_help(m);
    quiz_setup(QuizDialog{quiz_menu_is_open, quiz_menu_answers_changed, quiz_menu_score_changed});
    ui_set_dispatch_hook(UI_HOOK_QUIZ, quiz_menu_hook);
}
