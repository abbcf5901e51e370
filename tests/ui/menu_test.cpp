// Menus and their controls on a headless screen: layout, the standard click, the button
// rows, apply, reload and forget, keys, companions.
#include "host/run.h"
#include "ui_fixture.h"

#include <string>

namespace {

// The mask starts at 0xFFFF so that a callback with mask 0, which an untouched menu gives, can be
// told from no callback.
struct Calls {
    int on_change = 0;
    uint16_t mask = 0xFFFF;
    int on_open = 0;
};
// The menu takes plain functions as callbacks, so what they record has to live in a global. SetUp
// clears it before the menu is opened.
Calls g_calls;

void record_change(uint16_t mask) {
    ++g_calls.on_change;
    g_calls.mask = mask;
}
void record_open() {
    ++g_calls.on_open;
}

// A companion that records what it was asked to show.
class HelpBox : public Window {
  public:
    // The key the menu last passed on: 300 for the menu itself, and 300 plus the control's id for
    // a control.
    int32_t topic = 0;
    int loads = 0;
    void set_topic(int32_t key) override { topic = key; }
    void load_topic() override { ++loads; }
};

// Values and texts are paired by position, so 10 shows as "ten ". The texts are padded to equal
// length because an entry is found by its width.
const int16_t CHOICE_VALUES[3] = {5, 10, 20};
const char CHOICE_TEXTS[] = "five\0ten \0twty"; // 3 entries of width 4 + 1
const int16_t SWATCH_COLOURS[5] = {0, 4, 9, 14, 12};

class MenuTest : public UiTest {
  protected:
    // The callbacks have to be set before open, which calls record_open and loads the controls
    // from their variables. The controls are made with new and handed to the menu; the pointers
    // kept in the fixture are for looking at them and are not deleted here.
    void SetUp() override {
        UiTest::SetUp();
        g_calls = Calls{};
        menu_init(menu, "Test", 0, 64, 258, 3, 0, LEVEL_CLICK_AWAY, 1);
        window_link(menu, nullptr);
        menu_set_on_change(menu, record_change);
        menu_set_on_open(menu, record_open);
        // The second argument is the id, which is also the bit number in the mask given to
        // on_change. The last argument of the yes/no fields says whether a change is written to
        // the variable at once; of these two, just "Live" does that.
        menu_add(menu, yes_no = new YesNoField("Shown ", 1, &v_yes, "No\0Yes", 6, 0));
        menu_add(menu, choice = new ChoiceField("Step ", 2, &v_choice, CHOICE_VALUES, CHOICE_TEXTS,
                                                3, 4, 0));
        menu_add(menu, lat = new NumberField("Lat ", 3, &v_lat, 5, CHAR_NUMBER | CHAR_NS));
        number_field_set_suffix(*lat, "^");
        menu_add(menu, name = new TextField("Name ", 4, name_buffer, name_bound, 8, 0));
        menu_add(menu,
                 swatch = new SwatchField("Ink ", 5, &v_swatch, SWATCH_COLOURS, 4, 2, 0, 2, 0, 0));
        menu_add(menu, live = new YesNoField("Live ", 6, &v_live, "Off\0On", 6, 1));
        menu_add(menu, far = new SelectButton("Far", 16, &v_far, 0));
        menu_add(menu, row = new OkClearCancelHelpButtons);
        window_set_companion(menu, &help);
        window_init(help, nullptr, 0, 314, 516, LEVEL_STAYS, 0);
        menu.open();
    }
    // Several tests have closed the menu by the time this runs, so close must also cope with a
    // menu that is not open. The controls go last, after the menu has stopped using them.
    void TearDown() override {
        menu.close();
        menu.destroy_children();
        UiTest::TearDown();
    }
    int16_t click(int16_t x, int16_t y) { return window_click(menu, x, y); }
    // dx counts from the end of the label, so a test names a place in the value part whatever the
    // length of the label. For the button row, which has no label, it counts from the left edge.
    int16_t click_on(const Control& c, int dx) {
        return click(static_cast<int16_t>(c.label_end + dx), mid_y(c));
    }
    // Offsets used by the tests: 10 is Ok, 40 Clear, 90 Cancel and 150 Help.
    int16_t click_button(int dx) { return click_on(*row, dx); }
    void type(NumberField& f, const std::string& keys) {
        for (char k : keys) menu.key(k);
        (void)f;
    }

    Menu menu;
    HelpBox help;
    // These are the bound variables. Each control keeps a working value of its own, and for
    // controls that are not live the two differ between a click and Ok.
    int16_t v_yes = 0, v_choice = 10, v_lat = 12, v_swatch = 2, v_live = 0, v_far = 0;
    // Eight characters and the closing zero. The field edits name_buffer, while name_bound is its
    // variable.
    char name_buffer[9] = "", name_bound[9] = "paris";
    YesNoField* yes_no;
    ChoiceField* choice;
    NumberField* lat;
    TextField* name;
    SwatchField* swatch;
    YesNoField* live;
    SelectButton* far;
    OkClearCancelHelpButtons* row;
};

TEST_F(MenuTest, LayoutStacksControlsAndPutsTheButtonRowFirst) {
    // The row was added last and yet heads the list.
    EXPECT_EQ(menu.children, row);
    EXPECT_EQ(yes_no->x1, 16);
    // A label takes 8 pixels a character and a gap of 8: "Shown " ends at 16 + 48 + 8 = 72.
    EXPECT_EQ(yes_no->label_end, 16 + 8 * 6 + 8);
    EXPECT_EQ(yes_no->y1, menu.client_top + 2);
    EXPECT_EQ(yes_no->y2, yes_no->y1 + 18);
    // Rows are 18 high with 4 between them, so each control starts 22 below the one before.
    EXPECT_EQ(choice->y1, yes_no->y2 + 4);
    EXPECT_EQ(choice->x2, 16 + 48 + 8 * 4 + 56);
    EXPECT_EQ(lat->x2, 16 + 40 + 8 * 7);
    // A gap of 8, four cells of 16 and 8 more behind them: 16 + 40 + 8 + 64 + 8 = 136.
    EXPECT_EQ(swatch->x2, 16 + 40 + 8 + 4 * 16 + 8);
    EXPECT_EQ(row->x2, 16 + 176);
    EXPECT_EQ(menu.client_bottom, row->y2 + 1);
    EXPECT_EQ(menu.y2, menu.client_bottom + 8);
    EXPECT_EQ(menu.client_right, row->x2 + 8); // the widest control
    EXPECT_EQ(menu.title_baseline, 64 + 25);
    EXPECT_EQ(menu.base_id, 300);
    EXPECT_EQ(g_calls.on_open, 1);
    EXPECT_EQ(name_buffer, std::string("paris")); // reloaded on opening
}

TEST_F(MenuTest, OkWithNothingTouchedAppliesMaskZero) {
    // Ok returns the menu's base id and calls on_change even when nothing has changed.
    EXPECT_EQ(click_button(10), 300);
    EXPECT_EQ(g_calls.on_change, 1);
    EXPECT_EQ(g_calls.mask, 0);
    EXPECT_FALSE(menu.is_open);
}

TEST_F(MenuTest, OkAppliesWorkingValuesAndReportsTheirIds) {
    click_on(*yes_no, 4); // the "Yes" word
    EXPECT_EQ(yes_no->value, 1);
    EXPECT_EQ(v_yes, 0);  // not live: held until applied
    click_on(*choice, 4); // left arrow: 10 -> 5
    EXPECT_EQ(choice->value, 5);
    click_button(10);
    EXPECT_EQ(v_yes, 1);
    EXPECT_EQ(v_choice, 5);
    // Ids 1 and 2 give 2 + 4 = 6. One call reports all the changes together, after the variables
    // have been written.
    EXPECT_EQ(g_calls.mask, (1u << 1) | (1u << 2));
}

TEST_F(MenuTest, ClearReloadsForgetsAndStaysOpenLiveValuesStay) {
    click_on(*yes_no, 4);
    click_on(*live, 4); // live: written at once
    EXPECT_EQ(v_live, 1);
    // Clear reloads each control from its variable. "Shown" falls back to 0, but "Live" had
    // already written 1 and reads that back. The marks are dropped too, so the Ok below reports
    // mask 0 although v_live did change.
    EXPECT_EQ(click_button(40), 300);
    EXPECT_TRUE(menu.is_open);
    EXPECT_EQ(yes_no->value, 0);
    EXPECT_EQ(live->value, 1);
    EXPECT_EQ(menu.changed_mask, 0);
    EXPECT_EQ(g_calls.on_change, 0);
    click_button(10);
    EXPECT_EQ(g_calls.mask, 0);
    EXPECT_EQ(v_yes, 0);
    EXPECT_EQ(v_live, 1);
}

TEST_F(MenuTest, CancelEscapeAndClickElsewhereNeverApply) {
    click_on(*yes_no, 4);
    EXPECT_EQ(click_button(90), 300); // Cancel
    EXPECT_FALSE(menu.is_open);
    EXPECT_EQ(yes_no->value, 0);

    menu.open();
    click_on(*yes_no, 4);
    EXPECT_EQ(menu.key(KEY_ESCAPE), 300);
    EXPECT_FALSE(menu.is_open);

    menu.open();
    click_on(*yes_no, 4);
    EXPECT_EQ(window_click(menu, 600, 400), 0); // outside: a level-1 menu closes
    EXPECT_FALSE(menu.is_open);

    EXPECT_EQ(g_calls.on_change, 0);
    EXPECT_EQ(v_yes, 0);
    menu.open(); // the next opening discards the working values
    EXPECT_EQ(yes_no->value, 0);
}

TEST_F(MenuTest, EnterAppliesAndCloses) {
    click_on(*yes_no, 4);
    EXPECT_EQ(menu.key(KEY_ENTER), 300);
    EXPECT_FALSE(menu.is_open);
    EXPECT_EQ(v_yes, 1);
    EXPECT_EQ(g_calls.mask, 1u << 1);
}

TEST_F(MenuTest, IdOfSixteenOrMoreSetsNoBit) {
    click(static_cast<int16_t>(far->x1 + 4), mid_y(*far));
    // The mask has 16 bits, so ids 0 to 15 are all it can hold. The control is hit and applied as
    // usual, but on_change cannot learn of it from the mask.
    EXPECT_EQ(menu.hit, 16);
    EXPECT_EQ(menu.changed_mask, 0);
    click_button(10);
    EXPECT_EQ(g_calls.mask, 0);
    EXPECT_EQ(v_far, 16); // applied all the same
}

TEST_F(MenuTest, StandardClickActivatesTheHitControlAndIdlesTheRest) {
    // Greyed out first, to show that the idling done by the clicks below does not bring a disabled
    // control back.
    control_grey_out(*choice);
    click_on(*yes_no, 4);
    EXPECT_EQ(yes_no->state, STATE_ACTIVE);
    click_on(*lat, 10);
    EXPECT_EQ(lat->state, STATE_ACTIVE);
    EXPECT_EQ(yes_no->state, STATE_IDLE);
    EXPECT_EQ(choice->state, STATE_DISABLED);
    // Labels show the state: active 10, idle 15, disabled 13.
    const auto label_colours = [&](const Control& c) {
        return colours_in(c.x1, c.y1, c.label_end - 16, c.y2);
    };
    // 0x8400 is bits 15 and 10, idle and active together, so the comparison also fails if both
    // colours are present.
    EXPECT_EQ(label_colours(*lat) & 0x8400u, 1u << 10);
    EXPECT_EQ(label_colours(*yes_no) & 0x8400u, 1u << 15);
    EXPECT_TRUE(label_colours(*choice) & (1u << 13));
    EXPECT_FALSE(label_colours(*choice) & 0x8400u);
    click_on(*choice, 4); // a disabled control never changes
    EXPECT_EQ(choice->value, 10);
    EXPECT_EQ(menu.hit, 0);
    EXPECT_EQ(lat->state, STATE_IDLE); // every click reaches every control
}

TEST_F(MenuTest, ClickOutsideTheClientRectangleIsNotUsed) {
    // menu.click tests the client rectangle alone. window_click also knows the frame, so a click
    // on the title bar is not used but does not close the menu either, unlike one beyond the
    // window.
    EXPECT_EQ(menu.click(20, 64 + 15), 0);                             // title bar
    EXPECT_EQ(menu.click(3, static_cast<int16_t>(yes_no->y1 + 5)), 0); // left frame
    EXPECT_EQ(window_click(menu, 20, 64 + 15), 0);
    EXPECT_TRUE(menu.is_open);
}

TEST_F(MenuTest, EscapeInAnActiveFieldOnlyEndsTheEdit) {
    click_on(*lat, 10);
    EXPECT_EQ(menu.key('4'), 3);
    EXPECT_EQ(lat->value, 4);
    EXPECT_EQ(menu.key(KEY_ESCAPE), 3); // used by the field
    EXPECT_TRUE(menu.is_open);
    EXPECT_EQ(lat->state, STATE_IDLE);
    EXPECT_EQ(lat->value, 4);
    EXPECT_EQ(menu.key(KEY_ESCAPE), 300);
    EXPECT_FALSE(menu.is_open);
    EXPECT_EQ(v_lat, 12);
    EXPECT_EQ(g_calls.on_change, 0);
}

TEST_F(MenuTest, EnterInAnActiveFieldEndsTheEditThenApplies) {
    click_on(*name, 10);
    for (char k : std::string("rome")) menu.key(k);
    EXPECT_EQ(name_buffer, std::string("rome"));
    EXPECT_EQ(menu.key(KEY_ENTER), 4);
    EXPECT_TRUE(menu.is_open);
    EXPECT_EQ(menu.key(KEY_ENTER), 300);
    EXPECT_EQ(name_bound, std::string("rome"));
    EXPECT_EQ(g_calls.mask, 1u << 4);
}

TEST_F(MenuTest, KeysGoOnlyToTheActiveControl) {
    EXPECT_EQ(menu.key('+'), 0); // nothing active: no control uses it
    click_on(*choice, 50);       // between the arrows: activates, value stays
    EXPECT_EQ(choice->value, 10);
    EXPECT_EQ(menu.key('+'), 2);
    EXPECT_EQ(choice->value, 20);
    EXPECT_EQ(menu.key(KEY_RIGHT), 2); // wraps to the first
    EXPECT_EQ(choice->value, 5);
    EXPECT_EQ(menu.key(KEY_LEFT), 2);
    EXPECT_EQ(choice->value, 20);
    EXPECT_EQ(menu.key('x'), 0);
}

TEST_F(MenuTest, HelpButtonAndF1OpenTheCompanionOnTheMenuTopic) {
    EXPECT_EQ(click_button(150), 300);
    EXPECT_TRUE(help.is_open);
    EXPECT_EQ(help.topic, 300);
    click_on(*lat, 10); // while help is open a control shows its own topic
    EXPECT_EQ(help.topic, 303);
    click_button(40); // Clear closes the help
    EXPECT_FALSE(help.is_open);
    click_on(*lat, 10); // ... and with it closed nothing is shown
    EXPECT_FALSE(help.is_open);
    EXPECT_EQ(menu.key(KEY_F1), 300);
    EXPECT_TRUE(help.is_open);
    EXPECT_EQ(help.topic, 300);
    click_button(10); // Ok closes the menu and its companion
    EXPECT_FALSE(help.is_open);
}

TEST(ButtonRows, CodesByColumn) {
    OkClearCancelHelpButtons four;
    OkHelpButtons two;
    // No menu lays these rows out, so they are placed by hand. Until then x2 holds the width, 176
    // or 72, which is why 16 is added to it and not simply assigned.
    for (Control* c : {static_cast<Control*>(&four), static_cast<Control*>(&two)}) {
        c->x1 = 16;
        c->x2 = static_cast<int16_t>(c->x2 + 16);
        c->label_end = 16;
        c->y1 = 100;
        c->y2 = 118;
    }
    const int16_t e = 16;
    struct Case {
        int dx;
        int16_t four, two;
    } cases[] = {
        {0, 0, 0}, // the row has no label: its left edge is outside
        {1, BUTTON_OK, BUTTON_OK},
        {35, BUTTON_OK, BUTTON_OK},
        {36, BUTTON_CLEAR, BUTTON_HELP},
        {71, BUTTON_CLEAR, BUTTON_HELP},
        {72, BUTTON_CLEAR, 0}, // past the two-button row
        {83, BUTTON_CLEAR, 0},
        {84, BUTTON_CANCEL, 0},
        {139, BUTTON_CANCEL, 0},
        {140, BUTTON_HELP, 0},
        {175, BUTTON_HELP, 0},
        {176, 0, 0},
    };
    // The edges themselves do not count: with x from 16 to 192, offsets 1 to 175 are inside the
    // four-button row. The same column can mean different buttons, as 36 is Clear in one row and
    // Help in the other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        EXPECT_EQ(four.click(static_cast<int16_t>(e + c.dx), 109), c.four);
        EXPECT_EQ(two.click(static_cast<int16_t>(e + c.dx), 109), c.two);
    }
    EXPECT_EQ(four.click(e + 10, 100), 0); // on the edge: outside
    EXPECT_EQ(four.click(e + 10, 118), 0);
}

// ---- Number and text fields ----------------------------------------------------------------

struct ParseCase {
    const char* keys;
    // The value of the variable before the edit. In a field with a hemisphere its sign decides
    // when neither a sign nor a letter is typed.
    int16_t var;
    uint8_t cls;
    int16_t value;
};

class NumberFieldTest : public UiTest {};

// A letter may stand before or after the digits, and the last one counts: "S45N" is 45. It
// outranks the old sign, so "45n" over -10 is 45, but not a typed minus, as "-45n" stays -45.
// Numbers too large stop at the ends of int16_t.
TEST_F(NumberFieldTest, TypedTextParsesWithHemisphereAndSign) {
    const uint8_t LAT = CHAR_NUMBER | CHAR_NS, LON = CHAR_NUMBER | CHAR_EW;
    const ParseCase cases[] = {
        {"45s", 10, LAT, -45},        {"s45", 10, LAT, -45},
        {"45", 10, LAT, 45},          {"45", -10, LAT, -45},
        {"-45", 10, LAT, -45},        {"-45n", 10, LAT, -45},
        {"n45", -10, LAT, 45},        {"45n", -10, LAT, 45},
        {"S45N", 10, LAT, 45},        {"45w", 10, LON, -45},
        {"e7", -3, LON, 7},           {"0", -10, LAT, 0},
        {"99999", 0, LAT, 32767},     {"-99999", 0, LAT, -32768},
        {"45s", 10, CHAR_NUMBER, 45}, // no hemisphere class: the letter is refused
        {"12", -5, CHAR_NUMBER, 12},  // and the variable's sign does not count
        {"x", 7, CHAR_NUMBER, 7},     // nothing accepted: nothing changes
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.keys);
        int16_t var = c.var;
        // Six characters, just enough for "-99999" to be typed in full.
        NumberField f("Lat ", 1, &var, 6, c.cls);
        f.y1 = 100;
        f.y2 = 118;
        // The click of a menu would normally activate the field. Called directly, press only
        // starts the edit, so the state has to be set first, or the keys would be refused.
        f.state = STATE_ACTIVE;
        f.press(f.label_end);
        for (const char* k = c.keys; *k; ++k) f.key(*k);
        EXPECT_EQ(f.value, c.value);
    }
}

TEST_F(NumberFieldTest, FullFieldEndsTheEditOnTheNextKey) {
    int16_t var = 0;
    NumberField f("N ", 1, &var, 2, CHAR_NUMBER);
    f.y1 = 100;
    f.y2 = 118;
    f.state = STATE_ACTIVE;
    f.press(0);
    EXPECT_EQ(f.key('1'), 1);
    EXPECT_EQ(f.key('2'), 1);
    EXPECT_STREQ(g_edit_buffer, "12"); // a full field shows no cursor
    // The key that no longer fits is not swallowed: it ends the edit and returns 0, so the caller
    // may still use it.
    EXPECT_EQ(f.key('3'), 0);
    EXPECT_EQ(f.state, STATE_IDLE);
    EXPECT_EQ(f.value, 12);
    EXPECT_EQ(f.key('4'), 0); // idle fields take nothing
}

TEST_F(NumberFieldTest, BackspaceEscapeAndEnter) {
    int16_t var = 5;
    NumberField f("N ", 1, &var, 4, CHAR_NUMBER);
    f.y1 = 100;
    f.y2 = 118;
    f.state = STATE_ACTIVE;
    f.press(0);
    EXPECT_EQ(f.key(KEY_BACKSPACE), 0); // nothing typed: left for the menu
    f.key('7');
    f.key('3');
    EXPECT_STREQ(g_edit_buffer, "73_");
    EXPECT_EQ(f.key(KEY_BACKSPACE), 1);
    EXPECT_STREQ(g_edit_buffer, "7_");
    EXPECT_EQ(f.value, 7);
    EXPECT_EQ(f.key(KEY_ESCAPE), 1);
    EXPECT_EQ(f.value, 7); // what was typed before Escape stays
    EXPECT_EQ(f.state, STATE_IDLE);
    f.state = STATE_ACTIVE;
    f.press(0);
    f.key('9');
    EXPECT_EQ(f.key(KEY_ENTER), 1);
    EXPECT_STREQ(g_edit_buffer, "9");
    EXPECT_EQ(f.state, STATE_IDLE);
    EXPECT_EQ(var, 5); // number fields are never live
}

TEST_F(NumberFieldTest, ValueTextShowsSuffixAndHemisphere) {
    const std::string log = ::testing::TempDir() + "belvu-ui-number-text.log";
    // A log left by an earlier run could hold the expected text and hide a failure.
    std::remove(log.c_str());
    HostConfig cfg;
    cfg.headless = true;
    cfg.text_log_path = log;
    host_open_headless(cfg);
    display_enter_graphics();
    int16_t var = -45;
    NumberField f("Lat ", 1, &var, 4, CHAR_NUMBER | CHAR_NS);
    number_field_set_suffix(f, "^xyz");
    // A suffix is cut to two characters.
    EXPECT_STREQ(f.suffix, "^x");
    f.y1 = 100;
    f.y2 = 118;
    f.draw();
    // The log is read only after the session that writes it has been closed.
    host_close();
    std::FILE* in = std::fopen(log.c_str(), "r");
    ASSERT_NE(in, nullptr);
    char line[128] = "";
    std::string all;
    while (std::fgets(line, sizeof line, in)) all += line;
    std::fclose(in);
    // The minus sign is not shown: -45 appears as 45, the suffix and S.
    EXPECT_NE(all.find(" 45^xS"), std::string::npos) << all;
}

TEST_F(NumberFieldTest, CharacterClasses) {
    struct Case {
        int16_t key;
        uint8_t cls;
        int16_t ok;
    } cases[] = {
        {'5', CHAR_NUMBER, 1}, {'+', CHAR_NUMBER, 1}, {'-', CHAR_NUMBER, 1}, {'-', CHAR_DIGIT, 0},
        {'.', CHAR_NUMBER, 0}, {'.', CHAR_DOT, 1},    {'n', CHAR_NS, 1},     {'S', CHAR_NS, 1},
        {'e', CHAR_NS, 0},     {'W', CHAR_EW, 1},     {'q', CHAR_LETTER, 1}, {'q', CHAR_NS, 0},
        {':', CHAR_TIME, 1},   {'p', CHAR_TIME, 1},   {'m', CHAR_TIME, 1},   {' ', CHAR_BLANK, 1},
        {' ', CHAR_NUMBER, 0}, {'~', 0, 1},           {'~', 0xFF, 0},        {31, 0, 0},
        {127, 0, 0},           {KEY_LEFT, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(char_allowed(c.key, c.cls), c.ok);
    }
}

TEST_F(NumberFieldTest, TextFieldCopiesOnlyOnApplyAndReload) {
    char buffer[6] = "", bound[6] = "abc";
    TextField f("T ", 1, buffer, bound, 5, CHAR_LETTER);
    f.y1 = 100;
    f.y2 = 118;
    f.reload();
    EXPECT_STREQ(buffer, "abc");
    f.state = STATE_ACTIVE;
    f.press(0);
    f.key('x');
    f.key('y');
    EXPECT_STREQ(buffer, "xy");
    EXPECT_STREQ(bound, "abc");
    f.apply(); // not marked changed: nothing is copied
    EXPECT_STREQ(bound, "abc");
    // Typing directly into the field does not set this mark, and apply copies nothing without it.
    f.changed = 1;
    f.apply();
    EXPECT_STREQ(bound, "xy");
    f.state = STATE_ACTIVE;
    f.press(0);
    // Five letters fill the field, the sixth ends the edit and the seventh meets an idle field.
    // The buffer has just room for five and the closing zero.
    for (char k : std::string("abcdefg")) f.key(k);
    EXPECT_STREQ(buffer, "abcde"); // at most max_chars
}

// ---- Choice and swatch fields ---------------------------------------------------------------

TEST_F(UiTest, ChoiceFieldOffListShowsTheFirstAndWraps) {
    int16_t var = 99;
    ChoiceField f("C ", 1, &var, CHOICE_VALUES, CHOICE_TEXTS, 3, 4, 1);
    // 99 is not in the list, so the first entry is taken as the current one.
    EXPECT_EQ(f.index, 0);
    f.y1 = 100;
    f.y2 = 118;
    f.draw();
    f.state = STATE_ACTIVE;
    // One step back from index 0 wraps to index 2, and being live the field replaces the 99 with
    // 20 at once.
    f.key('-');
    EXPECT_EQ(f.index, 2);
    EXPECT_EQ(var, 20); // live
    f.key('+');
    EXPECT_EQ(f.index, 0);
    EXPECT_EQ(var, 5);
    var = 10;
    f.reload();
    EXPECT_EQ(f.index, 1);
}

TEST_F(UiTest, SwatchPressPicksTheCellLeftOfThePointer) {
    int16_t var = 3;
    SwatchField plain("S ", 1, &var, SWATCH_COLOURS, 4, 2, 0, 2, 0, 0);
    SwatchField with_off("S ", 1, &var, SWATCH_COLOURS, 4, 2, 0, 2, 1, 0);
    for (SwatchField* f : {&plain, &with_off}) {
        f->y1 = 100;
        f->y2 = 118;
    }
    const int16_t start = static_cast<int16_t>(plain.label_end + 8); // cells of 16 pixels
    struct Case {
        int dx;
        int16_t plain, with_off;
    } cases[] = {
        {0, 3, 3}, // on the first boundary: ignored
        {1, 1, 1},  {16, 1, 1}, {17, 2, 2},
        {63, 4, 4}, {64, 3, 0}, // past the cells: Off, or the variable's value without an Off cell
        {90, 3, 0},
    };
    // Cells count from 1, and a boundary belongs to the cell on its left: 16 is still cell 1 and
    // 17 is cell 2. Four cells end at 4 * 16 = 64, where the Off value 0 begins if there is one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        // Both values are set back before each press, because a press on the first boundary leaves
        // the value as it was and would otherwise show the previous case.
        plain.value = with_off.value = 3;
        plain.press(static_cast<int16_t>(start + c.dx));
        with_off.press(static_cast<int16_t>(start + c.dx));
        EXPECT_EQ(plain.value, c.plain);
        EXPECT_EQ(with_off.value, c.with_off);
    }
    EXPECT_EQ(var, 3); // neither is live
}

TEST_F(UiTest, SelectButtonThatIsLiveWritesItsIdAtThePress) {
    int16_t selection = -1;
    SelectButton b("Move", 300, &selection, 1);
    b.y1 = 35;
    b.y2 = 53;
    b.x1 = 16;
    b.x2 = static_cast<int16_t>(b.x2 + 16);
    // The result 1 says that the click was used; the id, which may be far larger, goes to the
    // variable. The button also activates itself, with no menu involved.
    EXPECT_EQ(b.click(20, 44), 1);
    EXPECT_EQ(selection, 300);
    EXPECT_EQ(b.state, STATE_ACTIVE);
}

TEST_F(UiTest, IconHitOnlyOnceDrawnAndStrictlyInside) {
    IconButton icon(32, 429, 12, 15, 1);
    // The same point misses before icon_draw and hits after it, so an icon that is not on the
    // screen takes no clicks.
    EXPECT_EQ(icon_hit(icon, 40, 437), 0);
    icon_draw(icon);
    EXPECT_EQ(icon_hit(icon, 40, 437), 1);
    // 32 and 47 are the left and right edges, and a click on an edge does not count.
    EXPECT_EQ(icon_hit(icon, 32, 437), 0);
    EXPECT_EQ(icon_hit(icon, 47, 437), 0);
    EXPECT_EQ(pixel(40, 431), 2); // the square is filled with colour 2
}

} // namespace
