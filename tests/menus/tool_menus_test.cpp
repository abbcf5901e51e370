// The Find, Distance, Color, Help and Quiz menus as menus_fill leaves them: each control's
// label, id (its help topic and changed_mask bit), class and what it is bound to, in the
// order added; and the Color menu's change applying the colour words.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "core/core.h"
#include "features/features.h"
#include "host/run.h"
#include "menus/menus.h"
#include "render/render.h"
#include "views/views.h"

namespace {

class ToolMenus : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        host_open_headless(HostConfig{});
        screen_build();
        menus_fill();
    }
    static void TearDownTestSuite() {
        window_destroy_all(g_ui_screen.windows);
        host_close();
    }

    // The menu's controls in the order they were added, the button row left out.
    static std::vector<Control*> fields(const Menu& m) {
        std::vector<Control*> out;
        for (Control* c = m.children; c; c = c->next_control())
            if (c->id != 0) out.insert(out.begin(), c);
        return out;
    }
};

struct Row {
    const char* label;
    int16_t id;
    const std::type_info& type;
};

void expect_rows(const std::vector<Control*>& got, const std::vector<Row>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_STREQ(got[i]->label, want[i].label) << "row " << i;
        EXPECT_EQ(got[i]->id, want[i].id) << want[i].label;
        EXPECT_EQ(typeid(*got[i]), want[i].type) << want[i].label;
    }
}

TEST_F(ToolMenus, FindRows) {
    const auto f = fields(g_find_menu);
    expect_rows(f, {{"Name", 1, typeid(TextField)},
                    {"Find Next (F4)", 2, typeid(SelectButton)},
                    {"Kind  ", 3, typeid(ChoiceField)},
                    {"Search  ", 4, typeid(YesNoField)},
                    {"Go To Feature ", 5, typeid(YesNoField)}});
    const auto* name = static_cast<TextField*>(f[0]);
    EXPECT_EQ(name->max_chars, 16);
    EXPECT_EQ(name->char_class, 0x13);
    EXPECT_EQ(name->bound, nullptr);
    EXPECT_NE(static_cast<BoundControl*>(f[1])->live, 0);
    const auto* kind = static_cast<ChoiceField*>(f[2]);
    EXPECT_NE(kind->live, 0);
    ASSERT_EQ(kind->count, 4);
    EXPECT_EQ(kind->width, 9);
    const int16_t masks[] = {0x20, 0x60, 0x10, 0x70};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(kind->values[i], masks[i]);
    EXPECT_EQ(std::string(kind->texts + 2 * 10), "Points   ");
    const auto* scope = static_cast<YesNoField*>(f[3]);
    EXPECT_EQ(scope->var, &g_view_options.find_scope);
    EXPECT_NE(scope->live, 0);
    EXPECT_EQ(static_cast<YesNoField*>(f[4])->live, 0);
}

TEST_F(ToolMenus, DistanceRows) {
    const auto f = fields(g_distance_menu);
    expect_rows(f, {{"From", 1, typeid(DisplayField)},
                    {"To  ", 2, typeid(DisplayField)},
                    {"Distance  ", 3, typeid(DisplayField)},
                    {"Set Origin (F4)", 4, typeid(SelectButton)},
                    {"Origin", 5, typeid(YesNoField)},
                    {"Show ", 6, typeid(ChoiceField)}});
    EXPECT_EQ(static_cast<DisplayField*>(f[0])->text, g_identification.origin_text);
    EXPECT_EQ(static_cast<DisplayField*>(f[1])->text, g_identification.point_text);
    EXPECT_EQ(static_cast<DisplayField*>(f[2])->text, g_output_lines.distance_text);
    EXPECT_EQ(static_cast<DisplayField*>(f[2])->width, 10);
    EXPECT_EQ(static_cast<YesNoField*>(f[4])->var, &g_identification.origin_mode);
    const auto* show = static_cast<ChoiceField*>(f[5]);
    EXPECT_EQ(show->var, &g_identification.show_mode);
    EXPECT_EQ(show->count, 3);
    EXPECT_EQ(std::string(show->texts + 2 * 16), "Distance, Route");
    EXPECT_NE(dynamic_cast<OkHelpButtons*>(g_distance_menu.children), nullptr);
}

TEST_F(ToolMenus, ColorRowsAndTheirCells) {
    const auto f = fields(g_color_menu);
    expect_rows(f, {{"Borders", 1, typeid(SwatchField)},
                    {"Grid   ", 2, typeid(SwatchField)},
                    {"Tropics", 5, typeid(SwatchField)},
                    {"Cities ", 3, typeid(SwatchField)},
                    {"Political Coloring", 4, typeid(ChoiceField)}});
    struct Swatch {
        int16_t* var;
        int16_t style;
        int16_t last_cell; // palette colour of cell 7: 12 in table B, 3 in table G
    } swatches[] = {{&g_colour_settings.border_swatch, 1, 12},
                    {&g_colour_settings.grid_swatch, 2, 3},
                    {&g_colour_settings.tropics_swatch, 3, 3},
                    {&g_colour_settings.city_swatch, 4, 12}};
    for (int i = 0; i < 4; ++i) {
        const auto* s = static_cast<SwatchField*>(f[static_cast<size_t>(i)]);
        EXPECT_EQ(s->var, swatches[i].var) << s->label;
        EXPECT_EQ(s->cell_style, swatches[i].style) << s->label;
        EXPECT_EQ(s->count, 7);
        EXPECT_EQ(s->cell_width, 16);
        EXPECT_EQ(s->background, 2);
        EXPECT_NE(s->has_off, 0);
        const int16_t first[] = {0, 13, 15, 7, 11, 10};
        for (int c = 0; c < 6; ++c) EXPECT_EQ(s->colours[c + 1], first[c]) << s->label;
        EXPECT_EQ(s->colours[7], swatches[i].last_cell) << s->label;
    }
    const auto* rotation = static_cast<ChoiceField*>(f[4]);
    EXPECT_EQ(rotation->var, &g_view_options.political_rotation);
    EXPECT_EQ(rotation->width, 1);
    EXPECT_NE(dynamic_cast<OkClearCancelHelpButtons*>(g_color_menu.children), nullptr);
}

TEST_F(ToolMenus, ColorChangeAppliesTheColourWords) {
    colour_settings_defaults(g_colour_settings);
    colour_settings_apply();
    g_event_flags = 0;
    g_color_menu.on_change(0);
    EXPECT_FALSE(event_test(EV_REDRAW)) << "nothing touched, nothing redrawn";
    g_colour_settings.border_swatch = 0;
    g_colour_settings.grid_swatch = 7;
    g_color_menu.on_change(1u << 1);
    EXPECT_TRUE(event_test(EV_REDRAW));
    EXPECT_EQ(g_overlay_colours.border_colour, 0);
    EXPECT_EQ(g_overlay_colours.grid_colour, 0xFF03);
    colour_settings_defaults(g_colour_settings);
    colour_settings_apply();
    g_event_flags = 0;
}

TEST_F(ToolMenus, HelpAndQuizRows) {
    expect_rows(fields(g_help_menu), {{"About Belvu", 1, typeid(Control)},
                                      {"Moving Around The World", 2, typeid(Control)},
                                      {"Basic Screen Layout", 3, typeid(Control)},
                                      {"Menu Functions And Layout ", 4, typeid(Control)},
                                      {"Selecting And Changing Values", 5, typeid(Control)},
                                      {"The Time And Output Lines", 6, typeid(Control)}});
    const auto q = fields(g_quiz_menu);
    expect_rows(q, {{"1", 1, typeid(FramedDisplayField)},
                    {"2", 2, typeid(FramedDisplayField)},
                    {"3", 3, typeid(FramedDisplayField)},
                    {"4", 4, typeid(FramedDisplayField)},
                    {"Score", 5, typeid(FramedDisplayField)}});
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(static_cast<DisplayField*>(q[static_cast<size_t>(i)])->text, g_quiz.answers[i]);
        EXPECT_EQ(static_cast<DisplayField*>(q[static_cast<size_t>(i)])->width, 20);
    }
    EXPECT_EQ(static_cast<DisplayField*>(q[4])->text, g_quiz.score_text);
    EXPECT_EQ(static_cast<DisplayField*>(q[4])->width, 9);
    EXPECT_EQ(g_quiz_menu.on_open, &quiz_open);
}

} // namespace
