// Routing and dispatch of the one event over a small screen: a permanent bar, pull-down
// menus over save area 1, a quiz-level menu; and the save areas themselves.
#include "host/host.h"
#include "ui_fixture.h"

#include <cstring>

namespace {

int g_bar_redraws = 0;
int g_opens[3] = {0, 0, 0};
void opened_a() {
    ++g_opens[0];
}
void opened_b() {
    ++g_opens[1];
}
void opened_quiz() {
    ++g_opens[2];
}

int g_hook_calls[UI_HOOK_COUNT] = {0, 0, 0};
int16_t hook_find(int16_t) {
    return ++g_hook_calls[0], 0;
}
int16_t hook_quiz(int16_t code) {
    return ++g_hook_calls[1], code == 'q';
}
int16_t hook_distance(int16_t) {
    return ++g_hook_calls[2], 0;
}

class CountingBar : public Menu {
  public:
    void draw_contents() override {
        ++g_bar_redraws;
        Menu::draw_contents();
    }
};

class DispatchTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        g_bar_redraws = 0;
        std::memset(g_opens, 0, sizeof g_opens);
        std::memset(g_hook_calls, 0, sizeof g_hook_calls);
        draw_backdrop();
        menu_init(bar, "Status", 0, 0, 258, 1, 1, LEVEL_PERMANENT, 0);
        menu_init(a, "Alpha", 0, 64, 258, 2, 0, LEVEL_CLICK_AWAY, 1);
        menu_init(b, "Beta", 0, 64, 258, 3, 0, LEVEL_CLICK_AWAY, 1);
        menu_init(quiz, "Quiz", 0, 64, 258, 11, 0, LEVEL_QUIZ, 1);
        window_link(quiz, nullptr);
        window_link(b, &quiz);
        window_link(a, &b);
        window_link(bar, &a);
        window_grow(bar, 624, 0);
        menu_set_on_open(a, opened_a);
        menu_set_on_open(b, opened_b);
        menu_set_on_open(quiz, opened_quiz);
        for (Menu* m : {&a, &b, &quiz}) {
            menu_add(m == &a ? *m : *m, new YesNoField("Flag ", 1, &flag, "No\0Yes", 6, 0));
            menu_add(*m, new OkClearCancelHelpButtons);
            menu_add(bar, new SelectButton(m->label, m->base_id, &selection, 1));
        }
        menu_selector_init(selector, &a, &selection);
        g_ui_screen.windows = &bar;
        g_ui_screen.popups = &a;
        g_ui_screen.menu_bar = &bar;
        g_ui_screen.selector = &selector;
        bar.open();
        g_bar_redraws = 0;
    }
    void TearDown() override {
        window_close_all(&bar);
        window_destroy_all(&bar);
        UiTest::TearDown();
    }
    void click(int16_t x, int16_t y) {
        ui_event_fill(event, 1, x, y);
        ui_dispatch(event);
    }
    void key(int16_t code) {
        ui_event_fill(event, code, 0, 0);
        ui_dispatch(event);
    }
    // Centre of the menu bar button of m.
    void choose(Menu& m) {
        for (Control* c = bar.children; c; c = c->next_control())
            if (c->id == m.base_id) return click(static_cast<int16_t>((c->x1 + c->x2) / 2), 44);
        FAIL();
    }

    CountingBar bar;
    Menu a, b, quiz;
    MenuSelector selector;
    int16_t selection = -1, flag = 0;
    UiEvent event;
};

TEST_F(DispatchTest, ChoosingFromTheBarOpensOneMenuAtATime) {
    choose(a);
    EXPECT_TRUE(a.is_open);
    EXPECT_EQ(event.kind, EVENT_NONE);
    EXPECT_EQ(event.mode, UI_MODE_POPUP);
    EXPECT_EQ(selection, -1);
    choose(b);
    EXPECT_FALSE(a.is_open);
    EXPECT_TRUE(b.is_open);
    choose(b); // the open one stays, without being drawn again
    EXPECT_TRUE(b.is_open);
    EXPECT_EQ(g_opens[1], 1);
}

TEST_F(DispatchTest, ClickOnFrameOrTitleIsNotUsedAndTheMenuStays) {
    choose(a);
    click(20, 64 + 15); // title bar
    EXPECT_EQ(event.kind, EVENT_CLICK);
    EXPECT_TRUE(a.is_open);
    EXPECT_EQ(event.mode, UI_MODE_POPUP);
    click(static_cast<int16_t>(a.x2 - 3), static_cast<int16_t>(a.y2 - 20)); // right frame
    EXPECT_EQ(event.kind, EVENT_CLICK);
    EXPECT_TRUE(a.is_open);
}

TEST_F(DispatchTest, ClickElsewhereClosesALevelOneMenuAndReachesTheGlobe) {
    choose(a);
    click(500, 300);
    EXPECT_FALSE(a.is_open);
    EXPECT_EQ(event.kind, EVENT_CLICK); // left for the identification
    EXPECT_EQ(event.mode, UI_MODE_NONE);
    EXPECT_EQ(g_bar_redraws, 1); // the bar is reset once the last pop-up is gone
    for (Control* c = bar.children; c; c = c->next_control()) EXPECT_EQ(c->state, STATE_IDLE);
}

TEST_F(DispatchTest, KeysReachWindowsOnlyWhileAPopupIsOpen) {
    key('x');
    EXPECT_EQ(event.kind, EVENT_KEY);
    EXPECT_FALSE(event_test(EV_QUIT));
    choose(a);
    key(KEY_ESCAPE); // the menu uses it and closes
    EXPECT_FALSE(a.is_open);
    EXPECT_EQ(event.kind, EVENT_NONE);
    EXPECT_EQ(event.mode, UI_MODE_NONE);
    EXPECT_FALSE(event_test(EV_QUIT));
    key(KEY_ESCAPE); // with nothing open Escape quits
    EXPECT_TRUE(event_test(EV_QUIT));
    EXPECT_EQ(event.kind, EVENT_NONE);
}

TEST_F(DispatchTest, F1OpensTheHelpMenu) {
    g_ui_screen.help_menu = &a;
    key(KEY_F1);
    EXPECT_TRUE(a.is_open);
    EXPECT_EQ(event.mode, UI_MODE_POPUP);
    EXPECT_EQ(event.kind, EVENT_NONE);
}

TEST_F(DispatchTest, HooksSeeEveryCodeInOrderAndMayUseIt) {
    ui_set_dispatch_hook(UI_HOOK_FIND, hook_find);
    ui_set_dispatch_hook(UI_HOOK_QUIZ, hook_quiz);
    ui_set_dispatch_hook(UI_HOOK_DISTANCE, hook_distance);
    key('x');
    EXPECT_EQ(event.kind, EVENT_KEY);
    key('q');
    EXPECT_EQ(event.kind, EVENT_NONE);
    click(500, 300);
    for (int n : g_hook_calls) EXPECT_EQ(n, 3);
}

TEST_F(DispatchTest, QuizLevelStaysForGlobeClicksAndClosesWhenTheGlobeUsesOne) {
    choose(quiz);
    EXPECT_EQ(event.mode, UI_MODE_QUIZ);
    click(500, 300); // on the globe
    EXPECT_TRUE(quiz.is_open);
    EXPECT_EQ(event.kind, EVENT_CLICK);
    EXPECT_EQ(event.mode, UI_MODE_QUIZ);
    key(0x4400); // a function key the globe side takes without ui_event_used
    EXPECT_TRUE(quiz.is_open);
    ui_event_used(event); // an arrow icon or a navigation key
    EXPECT_FALSE(quiz.is_open);
    EXPECT_EQ(event.mode, UI_MODE_NONE);
    EXPECT_EQ(event.kind, EVENT_NONE);
}

TEST_F(DispatchTest, ClosingTheSecondPulldownRestoresTheGlobeNotTheFirst) {
    const std::vector<uint8_t> before = screen();
    a.open();
    b.open(); // over a, which is still drawn
    EXPECT_TRUE(g_saved_area_1.saved);
    b.close();
    const std::vector<uint8_t> after = screen();
    for (int y = 63; y <= 310; ++y)
        for (int x = 0; x < 272; ++x)
            ASSERT_EQ(after[y * 640 + x], before[y * 640 + x]) << x << "," << y;
    a.close();
    event.mode = UI_MODE_NONE;
    event.prev_mode = UI_MODE_POPUP;
    ui_after_dispatch(event);
    EXPECT_FALSE(g_saved_area_1.saved);
    EXPECT_EQ(g_saved_area_1.words_per_plane, 17 * 248);
}

TEST_F(DispatchTest, RouteClickClosesLevelOneWindowsBehindAUsedClick) {
    a.open();
    b.level = LEVEL_STAYS;
    b.open(); // the later window in the list
    // A click inside a (used by its Flag field) closes level-1 windows behind it, not b.
    quiz.level = LEVEL_CLICK_AWAY;
    quiz.open();
    Control* flag_field = a.children->next_control();
    EXPECT_NE(
        window_route_click(&a, static_cast<int16_t>(flag_field->label_end + 4), mid_y(*flag_field)),
        0);
    EXPECT_TRUE(a.is_open);
    EXPECT_TRUE(b.is_open);
    EXPECT_FALSE(quiz.is_open);
}

TEST_F(DispatchTest, SaveAreaWithoutMemoryWarnsAndRestoresNothing) {
    // Each block of area 1 is 16,864 bytes and costs 16,880 of the heap.
    std::vector<void*> hog;
    while (host_farheap_free_bytes() >= 2 * 16880 + 1024)
        if (void* p = host_farheap_alloc(1000)) hog.push_back(p);
    while (host_farheap_free_bytes() >= 2 * 16880)
        if (void* p = host_farheap_alloc(16)) hog.push_back(p);
    saved_area_save(g_saved_area_1); // room for the first block only
    EXPECT_FALSE(g_saved_area_1.saved);
    ASSERT_EQ(g_error_log.count, 1);
    EXPECT_EQ(g_error_log.records[0].site, 625);
    EXPECT_EQ(g_error_log.records[0].severity, SEV_WARN);
    EXPECT_GE(host_farheap_free_bytes(), 16880u); // the first block was given back
    while (host_farheap_free_bytes() >= 16880)
        if (void* p = host_farheap_alloc(16)) hog.push_back(p);
    saved_area_save(g_saved_area_1);
    EXPECT_EQ(g_error_log.records[1].site, 624);
    EXPECT_TRUE(error_ok());
    a.open(); // opens all the same
    EXPECT_TRUE(a.is_open);
    a.close();
    for (void* p : hog) host_farheap_free(p);
}

} // namespace
