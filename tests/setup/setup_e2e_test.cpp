// setup end to end: start-up and its failures, the menu bar, Escape, F1 and the closing text.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/png.h"
#include "setup_run.h"

namespace {

TEST(SetupStart, EscapeWithNoMenuOpenEndsWithTheClosingText) {
    const std::string dir = setup_folder("escape");
    const BelvuRun run = run_setup(dir, {"key Escape"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, closing_text());
    // The first pass showed the version on the message line and the PC clock on the bar.
    ASSERT_FALSE(message_lines(run).empty());
    EXPECT_EQ(message_lines(run).front().rfind("Belvu Setup, version ", 0), 0u);
    ASSERT_FALSE(true_time_lines(run).empty());
    EXPECT_EQ(true_time_lines(run).front(), "True Time 12:00 PM EDT       Tue, Jun 21, 1994");
}

TEST(SetupStart, TheBarHoldsTheFiveMenusInOrder) {
    const std::string dir = setup_folder("bar");
    const BelvuRun run = run_setup(dir, {"key Escape"});
    const char* const titles[] = {"Help", "System Date/Time", "Belvu Settings", "Start Installing",
                                  "Quit"};
    int x = -1;
    for (const char* title : titles) {
        int found = -1;
        for (int at = 16; at < 640 && found < 0; at += 8)
            if (drawn_index(run, at, 51, title) >= 0) found = at;
        EXPECT_GT(found, x) << title;
        x = found;
    }
}

TEST(SetupStart, WithoutMouseTheLoopDoesNotStart) {
    const std::string dir = setup_folder("no-mouse");
    const BelvuRun run = run_setup(dir, {"key Escape"}, "--no-mouse");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, closing_text() + "*Error*: Mouse Not Found, 0, ID 992\n");
    EXPECT_TRUE(true_time_lines(run).empty());
}

TEST(SetupStart, WithoutVgaOrHelpTextsTheLoopDoesNotStart) {
    const std::string dir = setup_folder("no-vga");
    BelvuRun run = run_setup(dir, {}, "--no-vga");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, closing_text() + "*Error*: VGA Graphics Not Ready, 0, ID 161\n");
    EXPECT_TRUE(run.text_log.empty());

    std::filesystem::remove(dir + "/setup.hlp");
    run = run_setup(dir, {"key Escape"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, closing_text() + "*Warn *: File Not Found, 0, ID 668\n");
    EXPECT_TRUE(true_time_lines(run).empty());
}

TEST(SetupMenus, EscapeInsideAMenuOnlyClosesIt) {
    const std::string dir = setup_folder("escape-menu");
    // Escape closes the settings menu; the Quit menu then still opens, and its Yes ends.
    const BelvuRun run = run_setup(dir, {click_menu(3), "key Escape", click_menu(5),
                                         click_field(150, 1), click_ok(), "wait 1"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, closing_text());
    const int settings = drawn_index(run, 16, 89, "Belvu Settings");
    ASSERT_GE(settings, 0);
    EXPECT_GT(drawn_index(run, 16, 89, "Quit", settings), settings);
}

TEST(SetupMenus, QuitWithNoKeepsSetupRunning) {
    const std::string dir = setup_folder("quit-no");
    const BelvuRun run = run_setup(dir, {click_menu(5), click_ok(), click_menu(1)});
    EXPECT_EQ(run.exit_code, 0);
    const int quit = drawn_index(run, 16, 89, "Quit");
    ASSERT_GE(quit, 0);
    EXPECT_GT(drawn_index(run, 16, 89, "Help", quit), quit);
}

TEST(SetupMenus, F1OpensHelpFromAnywhere) {
    // With no menu open, and with the settings menu open and one of its fields active.
    const std::vector<std::vector<std::string>> scripts = {
        {"key F1"},
        {click_menu(3), click_field(238, 3), "key F1"},
        {click_menu(2), click_field(120, 2), "type 7", "key F1"},
    };
    int n = 0;
    for (const auto& script : scripts) {
        const std::string dir = setup_folder("f1-" + std::to_string(n++));
        const BelvuRun run = run_setup(dir, script);
        EXPECT_EQ(run.exit_code, 0) << script.back();
        EXPECT_GE(drawn_index(run, 16, 89, "Help"), 0) << n;
        EXPECT_TRUE(drawn(run, "Welcome to Belvu Setup.")) << n;
    }
}

TEST(SetupMenus, HelpEntriesShowTheirTopics) {
    const std::string dir = setup_folder("help-topics");
    const BelvuRun run = run_setup(dir, {click_menu(1), "click 60 131", "wait 1"});
    EXPECT_TRUE(drawn(run, "Welcome to Belvu Setup."));
    // The second entry, "Basic Screen Layout", in the viewer's first line.
    EXPECT_TRUE(drawn(run, "The top of the screen is the menu bar."));
}

TEST(SetupMenus, InstallingSaysItComesFromDiskettes) {
    // Started from the hard disk (no --from): the installer says it needs the diskettes.
    const std::string dir = setup_folder("installing");
    const BelvuRun run = run_setup(dir, {click_menu(4)});
    EXPECT_GE(drawn_index(run, 16, 89, "Start Installing"), 0);
    EXPECT_TRUE(drawn(run, "Belvu can only be installed from diskettes."));
}

// The help boxes explain the fields as they work: the installer's target folder and its
// overwrite switch (not only that installing needs the diskettes), and a choice such as the
// month, which steps with its arrows (a click between them changes nothing).
TEST(SetupMenus, HelpBoxesExplainTheFieldsAsTheyWork) {
    const std::string dir = setup_folder("installing-help");
    // Rows: To, Over Write, then Ok and Help; the clock menu ends with Ok, Clear, Cancel, Help.
    const BelvuRun install = run_setup(
        dir, {click_menu(4), click_field(70, 3), click_field(30, 1), "wait 1", click_field(30, 2)});
    EXPECT_TRUE(drawn(install, "created when")) << "the To topic does not explain the folder";
    EXPECT_TRUE(drawn(install, "already exists")) << "the Over Write topic says nothing of it";
    const BelvuRun month = run_setup(dir, {click_menu(2), click_field(175, 9), click_field(30, 3)});
    EXPECT_TRUE(drawn(month, "arrow")) << "the Month topic does not name the arrows";
    EXPECT_FALSE(drawn(month, "right half"));
}

} // namespace

namespace {

// A shot compared with its reviewed golden; a new or changed picture is looked at first and
// then copied into tests/golden by hand.
void expect_golden(const std::string& dir, const std::string& shot) {
    const std::string golden = std::string(BELVU_SOURCE_DIR) + "/tests/golden/" + shot;
    std::string why; // by pixels and palette: the encoding may change, the picture not
    EXPECT_TRUE(host_png_same_picture(dir + "/" + shot, golden, &why))
        << dir << "/" << shot << " differs from " << golden << ": " << why;
}

// Rows y0..y1 of a shot, as RGB bytes.
std::vector<uint8_t> shot_rows(const std::string& path, int y0, int y1) {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    if (!host_png_read_rgb(path, &rgb, &w, &h) || w != 640 || h != 480) return {};
    return std::vector<uint8_t>(rgb.begin() + 640 * 3 * y0, rgb.begin() + 640 * 3 * (y1 + 1));
}

TEST(SetupScreen, MainScreenAndEachMenuMatchTheirGoldens) {
    const std::string dir = setup_folder("goldens");
    const BelvuRun run = run_setup(
        dir, {"shot setup-main.png", click_menu(1), "shot setup-menu-help.png", click_menu(2),
              "shot setup-menu-datetime.png", click_menu(3), "shot setup-menu-settings.png",
              click_menu(4), "shot setup-menu-install.png", click_menu(5),
              "shot setup-menu-quit.png", "key Escape", "shot closed.png"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    for (const char* shot :
         {"setup-main.png", "setup-menu-help.png", "setup-menu-datetime.png",
          "setup-menu-settings.png", "setup-menu-install.png", "setup-menu-quit.png"})
        expect_golden(dir, shot);
    // After five menus, each in the place of the one before, the desk is as it was.
    const std::vector<uint8_t> before = shot_rows(dir + "/setup-main.png", 0, 445);
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(before == shot_rows(dir + "/closed.png", 0, 445));
}

} // namespace
