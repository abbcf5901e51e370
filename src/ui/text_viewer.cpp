// The text viewer: one topic of an indexed text file, a page at a time, with a scroll bar.
#include "ui/ui.h"

#include "core/core.h"
#include "display/display.h"

namespace {

// Shows one topic in a window of fixed height and moves through it by keys and scroll bar clicks.
// set_topic or set_topic_index only choose a topic; load_topic then swaps the text block and goes
// back to the top. The scroll methods move first_line and last_line and set needs_redraw, which
// key and click test before they paint. Flags for the two ends, kept in the scroll bar or in
// private members without one, decide whether a scroll does anything.
int16_t i16(int32_t v) {
    return wrap_i16(v);
}

} // namespace

void text_viewer_init(TextViewer& v, int16_t x, int16_t y, int16_t style, IndexedTextFile* file,
                      int16_t rows, int16_t page_step, int16_t columns, int16_t level,
                      int16_t save_slot) {
    window_init(v, nullptr, x, y, style, level, save_slot);
    v.file = file;
    v.topic = v.loaded_topic = -1;
    v.first_line = 0;
    v.last_line = i16(rows - 1);
    v.rows = rows;
    // A page step of 0 picks one that keeps some old lines in view: 10 rows step by 8, 20 rows by
    // 15.
    v.page_step = page_step != 0 ? page_step : i16(rows <= 10 ? rows - 2 : rows - 5);
    v.topic_lines = 0;
    v.columns = columns;
    v.needs_redraw = 0;
    v.scroll_bar = nullptr;
    v.client_right = i16(v.client_left + 8 * columns + 16);
    v.x2 = i16(v.client_right + 8);
    v.client_bottom = i16(v.client_top + 14 * rows);
    v.y2 = i16(v.client_bottom + 8);
}

void text_viewer_attach_scroll_bar(TextViewer& v, ScrollBar* bar) {
    v.scroll_bar = bar;
    // Replaces the whole child list. The viewer owns the bar from here, since destroy_children
    // deletes it.
    v.children = bar;
    if (bar) {
        const int16_t r =
            scroll_bar_place(*bar, i16(v.client_right - 8), v.client_top, v.client_bottom);
        window_grow_width(v, i16(r + 8));
    }
}

int16_t& TextViewer::at_top() {
    return scroll_bar ? scroll_bar->at_top : no_bar_top_;
}
int16_t& TextViewer::at_bottom() {
    return scroll_bar ? scroll_bar->at_bottom : no_bar_bottom_;
}

void TextViewer::set_topic(int32_t key) {
    // An unknown key gives -1, which load_topic shows as an empty window.
    topic = file ? text_file_find(*file, key) : i16(-1);
}

void TextViewer::set_topic_index(int16_t i) {
    topic = i;
}

void TextViewer::load_topic() {
    if (!file) {
        topic_lines = 0;
        topic = -1;
    } else if (topic != loaded_topic) {
        if (loaded_topic >= 0) text_file_release(*file, loaded_topic);
        topic_lines = 0;
        if (topic >= 0) text_file_load(*file, topic);
        // Set even when the load failed; the next call then takes the branch below and tries
        // again.
        loaded_topic = topic;
    } else if (topic >= 0) {
        // Another viewer on the same file may have released the shared block.
        text_file_load(*file, topic);
    }
    // A topic that could not be loaded shows as empty, without a scroll bar.
    if (file)
        topic_lines = text_file_loaded(*file, topic) ? text_file_topic_lines(*file, topic) : 0;
    // Both flags start afresh: the old topic's end says nothing about the new one.
    at_top() = 0;
    at_bottom() = 0;
    // With at_top cleared, this sets needs_redraw after each load.
    scroll_to_top();
}

void TextViewer::scroll_to_top() {
    first_line = 0;
    last_line = i16((rows < topic_lines ? rows : topic_lines) - 1);
    if (at_top()) {
        needs_redraw = 0;
    } else {
        at_top() = 1;
        at_bottom() = 0;
        needs_redraw = 1;
    }
}

void TextViewer::scroll_up(int16_t n) {
    if (at_top()) {
        needs_redraw = 0;
        return;
    }
    first_line = i16(first_line - n);
    last_line = i16(last_line - n);
    at_bottom() = 0;
    if (first_line <= 0) scroll_to_top();
    needs_redraw = 1;
}

void TextViewer::scroll_down(int16_t n) {
    if (at_bottom()) {
        needs_redraw = 0;
        return;
    }
    first_line = i16(first_line + n);
    last_line = i16(last_line + n);
    at_top() = 0;
    // Corrects an overshoot at the end: with 30 lines and 10 rows, 18 to 27 plus 8 gives 26 to 35,
    // which is pulled back to 20 to 29.
    if (last_line >= topic_lines - 1) scroll_to_bottom();
    needs_redraw = 1;
}

void TextViewer::scroll_to_bottom() {
    if (at_bottom()) {
        needs_redraw = 0;
        return;
    }
    first_line = rows < topic_lines ? i16(topic_lines - rows) : int16_t{0};
    last_line = i16(topic_lines - 1);
    at_bottom() = 1;
    // A topic that fits the window is at its top and its bottom together, so at_top is left as it
    // was.
    if (first_line > 0) at_top() = 0;
    needs_redraw = 1;
}

int16_t TextViewer::key(int16_t code) {
    if (!scroll_bar) return 0;
    switch (code) {
    case KEY_HOME:
        scroll_to_top();
        break;
    case KEY_PGUP:
        scroll_up(page_step);
        break;
    case KEY_UP:
        scroll_up(1);
        break;
    case KEY_DOWN:
        scroll_down(1);
        break;
    case KEY_PGDN:
        scroll_down(page_step);
        break;
    case KEY_END:
        scroll_to_bottom();
        break;
    default:
        return 0;
    }
    if (needs_redraw) draw_contents();
    return 1;
}

void TextViewer::draw_contents() {
    window_fill_client(*this);
    if (file && topic >= 0) {
        int16_t y = client_top;
        for (int16_t i = first_line; i <= last_line; ++i)
            if (const char* line = text_file_line(*file, topic, i)) {
                // y is the text's baseline, so it advances before drawing, and a missing line
                // takes up no room.
                y = i16(y + 14);
                draw_text(i16(client_left + 8), y, line, 15);
            }
    }
    if (scroll_bar && topic_lines > rows) scroll_bar->draw();
}

void TextViewer::close() {
    // Frees the block while loaded_topic still names it. The topic is forgotten too, so it must be
    // chosen again before the next showing.
    if (file && loaded_topic >= 0) text_file_release(*file, loaded_topic);
    topic = loaded_topic = -1;
    Window::close();
}

int16_t TextViewer::click(int16_t x, int16_t y) {
    if (!(client_left < x && x < client_right && client_top < y && y < client_bottom)) {
        close(); // a click on the frame
        return 1;
    }
    if (scroll_bar && scroll_bar->click(x, y)) {
        switch (scroll_bar->part) {
        case SCROLL_PAGE_UP:
            scroll_up(page_step);
            break;
        case SCROLL_LINE_UP:
            scroll_up(1);
            break;
        case SCROLL_LINE_DOWN:
            scroll_down(1);
            break;
        case SCROLL_PAGE_DOWN:
            scroll_down(page_step);
            break;
        default:
            // Clears a request left from an earlier scroll, so a click on no part of the bar does
            // not repaint.
            needs_redraw = 0;
            break;
        }
        if (needs_redraw) draw_contents();
    }
    return 1;
}

void TextViewer::destroy_children() {
    delete scroll_bar;
    scroll_bar = nullptr;
    // children pointed to the bar just deleted, so it must be cleared with it.
    children = nullptr;
}
