#include "menu_script.h"

#include <cstdio>
#include <filesystem>
#include <map>

#include "host/png.h"

namespace {

std::string click(int x, int y) {
    return "click " + std::to_string(x) + " " + std::to_string(y);
}

int label_end(int label_chars) {
    return 16 + 8 * label_chars + 8;
}

// A row of Ok, Clear, Cancel and Help below the fields.
int button_y(int rows) {
    return row_middle(rows);
}

} // namespace

std::string open_menu(const std::string& title) {
    // Inside each title button, whose left edge is where its label is drawn.
    static const std::map<std::string, int> x = {
        {"Help", 36},  {"Save/Quit", 100}, {"Move", 170},  {"View", 220},
        {"Find", 268}, {"Distance", 330},  {"Style", 400}, {"Color", 456},
        {"Date", 508}, {"Time", 556},      {"Quiz", 604}};
    return click(x.at(title), 44);
}

int row_middle(int row) {
    return 108 + 22 * row;
}

int row_baseline(int row) {
    return 115 + 22 * row;
}

int value_x(int label_chars) {
    return label_end(label_chars);
}

std::string click_box(int row, int label_chars) {
    return click(label_end(label_chars) + 20, row_middle(row));
}

std::string click_yes(int row, int label_chars) {
    return click(label_end(label_chars) + 8, row_middle(row));
}

std::string click_no(int row, int label_chars, int width) {
    return click(label_end(label_chars) + 8 * width + 10, row_middle(row));
}

std::string step_back(int row, int label_chars) {
    return click(label_end(label_chars) + 6, row_middle(row));
}

std::string step_on(int row, int label_chars, int width) {
    return click(label_end(label_chars) + 8 * width + 40, row_middle(row));
}

std::string press_ok(int rows) {
    return click(30, button_y(rows));
}
std::string press_clear(int rows) {
    return click(76, button_y(rows));
}
std::string press_cancel(int rows) {
    return click(128, button_y(rows));
}
std::string press_help(int rows) {
    return click(170, button_y(rows));
}

std::vector<DrawnText> drawn_texts(const BelvuRun& run) {
    std::vector<DrawnText> out;
    for (const std::string& line : run.text_log) {
        DrawnText t{};
        int used = 0;
        if (std::sscanf(line.c_str(), "%d %d %d %n", &t.x, &t.y, &t.colour, &used) < 3) continue;
        t.text = line.substr(static_cast<size_t>(used));
        out.push_back(t);
    }
    return out;
}

std::vector<std::string> row_texts(const BelvuRun& run, int row, int x) {
    std::vector<std::string> out;
    for (const DrawnText& t : drawn_texts(run))
        if (t.y == row_baseline(row) && (x < 0 || t.x >= x)) out.push_back(t.text);
    return out;
}

bool contains(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

bool same_picture(const std::string& a, const std::string& b) {
    std::vector<uint8_t> pa, pb;
    int wa = 0, ha = 0, wb = 0, hb = 0;
    if (!host_png_read_rgb(a, &pa, &wa, &ha) || !host_png_read_rgb(b, &pb, &wb, &hb)) return false;
    return wa == wb && ha == hb && pa == pb;
}

bool matches_golden(const std::string& dir, const std::string& shot) {
    return same_picture(dir + "/" + shot, std::string(BELVU_SOURCE_DIR) + "/tests/golden/" + shot);
}
