// The Save/Quit menu end to end: named views, "start", the snapshot and the end.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/png.h"
#include "menu_script.h"

namespace {

namespace fs = std::filesystem;

constexpr int START = 0, NAME = 1, SAVE = 2, SNAPSHOT = 3, SAVED = 4, RESTORE = 5, DELETE = 6,
              QUIT = 7, SAVE_ROWS = 8;
constexpr int YES_NO_ROWS[] = {START, SAVE, SNAPSHOT, RESTORE, DELETE, QUIT};
constexpr int LABEL = 9; // every label but those of "Save For Start" and "Saved "
constexpr int START_LABEL = 14, SAVED_LABEL = 6;

// The eye put at 48N 2E, 400 km up, through the Move menu.
std::vector<std::string> move_to(const std::string& lat, const std::string& lon,
                                 const std::string& alt) {
    return {open_menu("Move"), click_box(0, 10), "type " + lat, "key Enter",
            click_box(1, 10),  "type " + lon,    "key Enter",   click_box(2, 10),
            "type " + alt,     "key Enter",      press_ok(6),   "wait 1"};
}

std::vector<std::string> save_as(const std::string& name) {
    return {open_menu("Save/Quit"), click_box(NAME, LABEL), "type " + name, "key Enter",
            click_yes(SAVE, LABEL), press_ok(SAVE_ROWS)};
}

std::vector<std::string> script(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> s = {"wait 21"};
    for (const auto& p : parts) s.insert(s.end(), p.begin(), p.end());
    return s;
}

std::string altitude(const std::string& status) {
    const size_t at = status.find("Altitude");
    return at == std::string::npos ? "" : status.substr(at);
}

// The altitudes the status line showed, each change once.
std::vector<std::string> altitudes(const BelvuRun& run) {
    std::vector<std::string> out;
    for (const std::string& s : status_lines(run))
        if (out.empty() || out.back() != altitude(s)) out.push_back(altitude(s));
    return out;
}

TEST(SaveMenu, SavedViewComesBackAndIsGoneOnceDeleted) {
    const std::string dir = run_folder("save-paris");
    const BelvuRun run =
        run_belvu(dir, script({move_to("48", "2", "400"),
                               save_as("paris"),
                               move_to("0", "0", "10000"),
                               {open_menu("Save/Quit"), click_yes(RESTORE, LABEL),
                                press_ok(SAVE_ROWS), "wait 1", open_menu("Move"), "key Escape"},
                               {open_menu("Save/Quit"), click_yes(DELETE, LABEL),
                                press_ok(SAVE_ROWS), open_menu("Save/Quit"), "shot deleted.png"}}));
    ASSERT_EQ(run.exit_code, 0) << run.out;
    const std::vector<std::string> expected = {"Altitude 10000 Km", "Altitude 400 Km",
                                               "Altitude 10000 Km", "Altitude 400 Km"};
    EXPECT_EQ(altitudes(run), expected);
    EXPECT_TRUE(contains(row_texts(run, 0, value_x(10)), "48^N"));

    // The list showed the view until it was deleted; the menu's last drawing shows no name.
    const std::vector<DrawnText> texts = drawn_texts(run);
    size_t last_drawing = 0;
    bool listed = false;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].y != row_baseline(SAVED)) continue;
        if (texts[i].text == "Saved ") last_drawing = i;
        if (texts[i].text == "paris") listed = true;
    }
    EXPECT_TRUE(listed);
    ASSERT_GT(last_drawing, 0u);
    for (size_t i = last_drawing; i < texts.size(); ++i)
        if (texts[i].y == row_baseline(SAVED)) {
            EXPECT_NE(texts[i].text, "paris");
        }
    EXPECT_FALSE(fs::exists(dir + "/paris.stt"));
}

TEST(SaveMenu, TheSavedListChoosesWhichViewComesBack) {
    // Listed by name: alpha, then beta. One step on the list restores beta.
    const std::string dir = run_folder("save-choose");
    const BelvuRun run =
        run_belvu(dir, script({move_to("48", "2", "400"),
                               save_as("alpha"),
                               move_to("10", "20", "1000"),
                               save_as("beta"),
                               move_to("0", "0", "10000"),
                               {open_menu("Save/Quit"), step_on(SAVED, SAVED_LABEL, 8),
                                click_yes(RESTORE, LABEL), press_ok(SAVE_ROWS), "wait 1"}}));
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(altitudes(run).back(), "Altitude 1000 Km");
    EXPECT_TRUE(contains(row_texts(run, SAVED, value_x(SAVED_LABEL)), "beta"));
}

TEST(SaveMenu, RestoreAndDeleteTogetherOnlyRestore) {
    const std::string dir = run_folder("save-restore-delete");
    const BelvuRun run =
        run_belvu(dir, script({move_to("48", "2", "400"),
                               save_as("paris"),
                               move_to("0", "0", "10000"),
                               {open_menu("Save/Quit"), click_yes(RESTORE, LABEL),
                                click_yes(DELETE, LABEL), press_ok(SAVE_ROWS), "wait 1"}}));
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(altitudes(run).back(), "Altitude 400 Km");
    EXPECT_TRUE(fs::exists(dir + "/paris.stt"));
}

TEST(SaveMenu, EveryYesNoFieldOpensAtNo) {
    // Yes everywhere but Quit, then Cancel; opened again, every field reads No.
    const std::string dir = run_folder("save-reopen");
    std::vector<std::string> s = {"wait 21", open_menu("Save/Quit")};
    for (int row : YES_NO_ROWS)
        if (row != QUIT) s.push_back(click_yes(row, row == START ? START_LABEL : LABEL));
    s.insert(s.end(), {"shot all-yes.png", press_cancel(SAVE_ROWS), open_menu("Save/Quit")});
    const BelvuRun run = run_belvu(dir, s);
    ASSERT_EQ(run.exit_code, 0) << run.out;
    // The last drawing of each field's two words: "No" bright (15), "Yes" dark (0).
    for (int row : YES_NO_ROWS) {
        int yes = -1, no = -1;
        for (const DrawnText& t : drawn_texts(run)) {
            if (t.y != row_baseline(row)) continue;
            if (t.text == "Yes") yes = t.colour;
            if (t.text == "No") no = t.colour;
        }
        EXPECT_EQ(no, 15) << "row " << row;
        EXPECT_EQ(yes, 0) << "row " << row;
    }
}

TEST(SaveMenu, SaveForStartWithSaveWritesOnlyStartAndTheNextRunStartsThere) {
    const std::string dir = run_folder("save-start");
    const BelvuRun first = run_belvu(
        dir, script({move_to("48", "2", "400"),
                     {open_menu("Save/Quit"), click_yes(START, START_LABEL), click_box(NAME, LABEL),
                      "type other", "key Enter", click_yes(SAVE, LABEL), press_ok(SAVE_ROWS)},
                     move_to("0", "0", "10000")}));
    ASSERT_EQ(first.exit_code, 0) << first.out;
    EXPECT_TRUE(fs::exists(dir + "/start.stt"));
    EXPECT_FALSE(fs::exists(dir + "/other.stt"));
    EXPECT_FALSE(fs::exists(dir + "/unnamed.stt"));

    const BelvuRun next = run_belvu(dir, {"wait 21"});
    ASSERT_FALSE(status_lines(next).empty());
    EXPECT_EQ(altitude(status_lines(next).front()), "Altitude 400 Km");
}

TEST(SaveMenu, QuitEndsTheProgramAsEscapeDoesAndSavesFirst) {
    const std::string quit_dir = run_folder("save-quit");
    const BelvuRun quit = run_belvu(
        quit_dir, script({{open_menu("Save/Quit"), click_box(NAME, LABEL), "type kept", "key Enter",
                           click_yes(SAVE, LABEL), click_yes(QUIT, LABEL), press_ok(SAVE_ROWS),
                           // Never reached: the program has ended.
                           "key PgDn", "key PgDn"}}));
    const std::string escape_dir = run_folder("save-escape");
    const BelvuRun escape = run_belvu(escape_dir, {"wait 21", "key Escape"});
    EXPECT_EQ(quit.exit_code, 0) << quit.out;
    EXPECT_EQ(quit.out, escape.out);
    EXPECT_EQ(quit.out.rfind("Thank you for travelling with Belvu", 0), 0u) << quit.out;
    EXPECT_TRUE(fs::exists(quit_dir + "/kept.stt"));
    // "last" is the view as it was: the keys after Quit never ran.
    EXPECT_TRUE(fs::exists(quit_dir + "/last.stt"));
    EXPECT_EQ(file_bytes(quit_dir + "/last.stt").size(), 358u);
    EXPECT_EQ(altitudes(quit), std::vector<std::string>{"Altitude 10000 Km"});
}

// Decodes a 4-plane 640x480 PCX into colours through its own palette.
std::vector<uint8_t> pcx_rgb(const std::vector<uint8_t>& file) {
    if (file.size() < 128) return {};
    const int bpl = file[66] | file[67] << 8;
    std::vector<uint8_t> lines;
    for (size_t i = 128; i < file.size();) {
        uint8_t b = file[i++];
        size_t run = 1;
        if ((b & 0xC0) == 0xC0 && i < file.size()) {
            run = b & 0x3F;
            b = file[i++];
        }
        lines.insert(lines.end(), run, b);
    }
    if (lines.size() < static_cast<size_t>(480 * 4 * bpl)) return {};
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            int index = 0;
            for (int p = 0; p < 4; ++p)
                if (lines[static_cast<size_t>((y * 4 + p) * bpl + x / 8)] & (0x80 >> (x % 8)))
                    index |= 1 << p;
            rgb.insert(rgb.end(), file.begin() + 16 + 3 * index, file.begin() + 19 + 3 * index);
        }
    return rgb;
}

TEST(SaveMenu, WritePcxTakesTheScreenWithoutTheMenuAndNeverOverwrites) {
    const std::string dir = run_folder("save-pcx");
    // A file of that name already there stays as it is.
    const std::vector<uint8_t> earlier = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'c', 'x'};
    file_write(dir + "/snap0001.pcx", earlier);
    const std::vector<std::string> snapshot = {open_menu("Save/Quit"), click_yes(SNAPSHOT, LABEL),
                                               press_ok(SAVE_ROWS)};
    const BelvuRun run = run_belvu(
        dir, script({snapshot, {"shot first.png", "key PgDn"}, snapshot, {"shot second.png"}}));
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(file_bytes(dir + "/snap0001.pcx"), earlier);
    ASSERT_TRUE(fs::exists(dir + "/snap0002.pcx"));
    ASSERT_TRUE(fs::exists(dir + "/snap0003.pcx"));
    EXPECT_FALSE(fs::exists(dir + "/snap0004.pcx"));
    // Each picture is the screen as it stood after the menu closed and the globe was drawn.
    for (const auto& [pcx, png] :
         {std::pair{"snap0002.pcx", "first.png"}, {"snap0003.pcx", "second.png"}}) {
        std::vector<uint8_t> shot;
        int w = 0, h = 0;
        ASSERT_TRUE(host_png_read_rgb(dir + "/" + png, &shot, &w, &h));
        EXPECT_TRUE(pcx_rgb(file_bytes(dir + "/" + pcx)) == shot) << pcx << " is not " << png;
    }
    EXPECT_FALSE(same_picture(dir + "/first.png", dir + "/second.png"));
}

} // namespace
