// The text viewer over a real indexed text file: scrolling, keys, clicks, the scroll bar's
// cells and the loading and release of topic blocks.
#include "textfile/textfile.h"
#include "ui_fixture.h"

#include <filesystem>
#include <string>

namespace {

// Runs a viewer of eleven rows over a file with two topics: key 100 has twenty lines and must
// scroll, key 101 has three and fits.
class ViewerTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The test's name is part of the folder's name, so tests running side by side do not share
        // files.
        dir_ = std::filesystem::temp_directory_path() /
               (std::string("belvu-ui-viewer-") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        old_ = std::filesystem::current_path();
        // The file is written and opened below by bare name, so the working folder has to change
        // first.
        std::filesystem::current_path(dir_);
        TextTopicSource twenty{100, {}}, three{101, {"one", "two", "three"}};
        for (int i = 0; i < 20; ++i) twenty.lines.push_back("line " + std::to_string(i));
        std::string error;
        ASSERT_TRUE(textfile_write("view.hlp", {twenty, three}, &error)) << error;
        text_file_init(file, "hlp", 0);
        ASSERT_EQ(text_file_open(file, "view", nullptr), 1);
        text_viewer_init(viewer, 0, 274, 516, &file, 11, 8, 74, LEVEL_STAYS, 0);
        window_link(viewer, nullptr);
        // The fixture keeps the pointer only to read the bar's geometry and state; it never
        // deletes the bar through it.
        text_viewer_attach_scroll_bar(viewer, bar = new ScrollBar);
    }
    void TearDown() override {
        // The viewer closes before the file does, because closing it releases a topic block that
        // the file holds. The working folder is likewise left before it is removed.
        viewer.close();
        viewer.destroy_children();
        text_file_close(file);
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
        UiTest::TearDown();
    }
    void show(int32_t key) {
        viewer.set_topic(key);
        viewer.load_topic();
        viewer.open();
    }
    // Both ends are inclusive, so a full window of eleven rows reads 0 to 10.
    void expect_lines(int first, int last) {
        EXPECT_EQ(viewer.first_line, first);
        EXPECT_EQ(viewer.last_line, last);
    }
    // Colour of the scroll bar's upper and lower arrow glyphs (their widest row).
    uint8_t up_colour() { return pixel(bar->x2 + 3, bar->baselines[0] - 2); }
    // Samples one fixed pixel measured from the last cell's baseline. It reads 15 when the arrow
    // is lit and 13 when it is dim.
    uint8_t down_colour() { return pixel(bar->x2 + 3, bar->baselines[3] - 12); }

    std::filesystem::path dir_, old_;
    IndexedTextFile file;
    TextViewer viewer;
    ScrollBar* bar = nullptr;
};

TEST_F(ViewerTest, GeometryFollowsRowsColumnsAndTheScrollBar) {
    EXPECT_EQ(viewer.page_step, 8);
    EXPECT_EQ(viewer.client_top, 282);
    // Eleven rows of 14 pixels make 154, so the client area ends at 436 and the 8-pixel frame
    // below brings y2 to 444.
    EXPECT_EQ(viewer.client_bottom, 282 + 14 * 11);
    EXPECT_EQ(viewer.y2, 444);
    EXPECT_EQ(bar->x1, 608);
    EXPECT_EQ(viewer.client_right, 632);
    EXPECT_EQ(viewer.x2, 640);
    TextViewer small;
    // A page step of 0 asks the viewer to work one out from its rows, while the 8 given in SetUp
    // is taken as it is.
    text_viewer_init(small, 0, 314, 516, &file, 7, 0, 40, LEVEL_STAYS, 2);
    EXPECT_EQ(small.page_step, 5); // rows - 2 for ten rows or fewer
    TextViewer big;
    text_viewer_init(big, 0, 0, 516, &file, 12, 0, 40, LEVEL_STAYS, 2);
    EXPECT_EQ(big.page_step, 7);
}

TEST_F(ViewerTest, PageDownThenToTheEndThenBackUp) {
    show(100);
    EXPECT_EQ(viewer.topic_lines, 20);
    expect_lines(0, 10);
    EXPECT_EQ(viewer.key(KEY_PGDN), 1);
    expect_lines(8, 18);
    viewer.key(KEY_PGDN);
    expect_lines(9, 19);
    EXPECT_TRUE(bar->at_bottom);
    viewer.key(KEY_PGDN);
    EXPECT_EQ(viewer.needs_redraw, 0);
    expect_lines(9, 19);
    viewer.key(KEY_UP);
    expect_lines(8, 18);
    viewer.key(KEY_PGUP);
    expect_lines(0, 10);
    EXPECT_TRUE(bar->at_top);
    viewer.key(KEY_END);
    expect_lines(9, 19);
    viewer.key(KEY_HOME);
    expect_lines(0, 10);
    EXPECT_EQ(viewer.key('x'), 0);
}

TEST_F(ViewerTest, ScrollCellsDimAtEitherEnd) {
    show(100);
    EXPECT_EQ(up_colour(), 13);
    EXPECT_EQ(down_colour(), 15);
    viewer.key(KEY_DOWN);
    EXPECT_EQ(up_colour(), 15);
    EXPECT_EQ(down_colour(), 15);
    viewer.key(KEY_END);
    EXPECT_EQ(up_colour(), 15);
    EXPECT_EQ(down_colour(), 13);
}

TEST_F(ViewerTest, ShortTopicShowsNoScrollBarAndKeysChangeNothingVisible) {
    show(101);
    EXPECT_EQ(viewer.topic_lines, 3);
    expect_lines(0, 2);
    const uint16_t bar_colours =
        colours_in(bar->x2, viewer.client_top + 1, bar->x2 + 7, viewer.client_bottom - 1);
    EXPECT_FALSE(bar_colours & (1u << 15)); // the texture is 13; arrows would show 15
    EXPECT_NE(up_colour(), 15);
    const std::vector<uint8_t> before = screen();
    viewer.key(KEY_PGDN);
    expect_lines(0, 2);
    EXPECT_EQ(screen(), before);
}

TEST_F(ViewerTest, EndOnAShortTopicDoesNotStickTheNextOne) {
    show(101);
    viewer.key(KEY_END);
    show(100);
    expect_lines(0, 10);
    viewer.key(KEY_PGDN);
    expect_lines(8, 18);
    EXPECT_EQ(down_colour(), 15);
}

TEST_F(ViewerTest, MissingKeyReleasesTheOldBlockAndShowsNothing) {
    show(100);
    // The 0 is the topic's position in the file, not its key, which is 100.
    EXPECT_TRUE(text_file_loaded(file, 0));
    show(555);
    EXPECT_EQ(viewer.topic, -1);
    EXPECT_EQ(viewer.topic_lines, 0);
    EXPECT_FALSE(text_file_loaded(file, 0));
    // The rectangle lies inside the frame and left of the bar, so bit 15 could only come from
    // text.
    EXPECT_FALSE(colours_in(16, viewer.client_top + 2, 600, viewer.client_bottom - 2) &
                 (1u << 15)); // no text
    show(100);
    EXPECT_TRUE(text_file_loaded(file, 0));
    expect_lines(0, 10);
}

TEST_F(ViewerTest, CloseReleasesTheTopic) {
    show(100);
    viewer.close();
    EXPECT_FALSE(text_file_loaded(file, 0));
    EXPECT_EQ(viewer.topic, -1);
    // Resetting loaded_topic as well lets the same topic be loaded again later.
    EXPECT_EQ(viewer.loaded_topic, -1);
}

TEST_F(ViewerTest, ScrollBarClicksByPartAndFrameClickCloses) {
    show(100);
    // Four pixels into the bar. The clicks 5 and 20 pixels from either end then land in the page
    // and line cells.
    const int16_t x = static_cast<int16_t>(bar->x2 + 4);
    const int16_t top = viewer.client_top, bottom = viewer.client_bottom;
    EXPECT_EQ(viewer.click(x, static_cast<int16_t>(bottom - 5)), 1); // page down
    expect_lines(8, 18);
    viewer.click(x, static_cast<int16_t>(top + 20)); // line up
    expect_lines(7, 17);
    viewer.click(x, static_cast<int16_t>(bottom - 20)); // line down
    expect_lines(8, 18);
    viewer.click(x, static_cast<int16_t>(top + 5)); // page up
    expect_lines(0, 10);
    // The middle row is (282 + 436) / 2 = 359, between the two pairs of cells.
    viewer.click(x, static_cast<int16_t>((top + bottom) / 2)); // the track: nothing
    expect_lines(0, 10);
    viewer.click(100, 350); // on the text: used, nothing moves
    EXPECT_TRUE(viewer.is_open);
    // Goes through window_click, not the viewer's own click, because x = 3 lies on the 8-pixel
    // frame outside the client area.
    EXPECT_EQ(window_click(viewer, 3, 350), 1); // the frame closes the viewer
    EXPECT_FALSE(viewer.is_open);
}

TEST_F(ViewerTest, TwoViewersShareABlockAndReloadAfterTheOtherReleased) {
    TextViewer other;
    text_viewer_init(other, 0, 314, 516, &file, 7, 5, 40, LEVEL_STAYS, 0);
    show(100);
    other.set_topic(100);
    other.load_topic();
    other.close(); // the first release frees the shared block
    EXPECT_FALSE(text_file_loaded(file, 0));
    // This viewer never closed, so it may still count topic 100 as its own. Setting the key again
    // must fetch the block and not rely on the freed one.
    viewer.set_topic(100);
    viewer.load_topic(); // the same topic again: loaded afresh
    EXPECT_TRUE(text_file_loaded(file, 0));
}

TEST_F(ViewerTest, WithoutAFileTheViewerStaysEmpty) {
    TextViewer empty;
    text_viewer_init(empty, 0, 274, 516, nullptr, 11, 8, 74, LEVEL_STAYS, 0);
    empty.set_topic(100);
    empty.load_topic();
    EXPECT_EQ(empty.topic, -1);
    EXPECT_EQ(empty.topic_lines, 0);
    EXPECT_EQ(empty.key(KEY_PGDN), 0); // no scroll bar
}

} // namespace
