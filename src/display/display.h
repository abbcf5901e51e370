// The display driver: the only code that touches the VGA adapter. Mode 12h (640x480, 16
// colours, four bit planes of 80 bytes a row), the palette, spans, pixels, lines, filled and
// patterned rectangles, symbol rows, text in the 8x12 font, window frames, the save and
// restore of screen areas under pop-ups, and the run-length pictures (".rlx").
//
// Every primitive writes video memory directly; there is no off-screen buffer. One-colour
// primitives use Set/Reset with a masked read-modify-write per byte, so only the masked
// pixels change (glyphs, patterns and symbol rows are transparent). Callers keep coordinates
// inside 0..639 and 0..479; outside them nothing crashes but the picture is undefined.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "host/vga.h"

constexpr int16_t SCREEN_WIDTH = 640;
constexpr int16_t SCREEN_HEIGHT = 480;
constexpr int16_t SCREEN_ROW_BYTES = 80;

// ---- Mode and palette ------------------------------------------------------------------

// Asks the video BIOS for the display combination; only with VGA (code 7 or 8) sets mode
// 12h and returns 480, else returns 0 and sets nothing. The caller logs "VGA Graphics Not
// Ready" (message 2, severity Error, site 161) on 0.
int16_t display_enter_graphics();
// Back to text mode 3, when graphics was entered.
void display_leave_graphics();
// Loads the 16 palette registers and the border from palette table n (17 bytes; the border
// is the first byte of the next table). Table 1 is the program's; tables outside 0..1 load
// nothing.
void palette_load(int16_t n);

// ---- Lines and fills (c = palette index, low 4 bits) -------------------------------------

// Pixels x0..x1 of row y; nothing when x1 < x0.
void draw_hline(int16_t x0, int16_t x1, int16_t y, uint16_t c);
void draw_pixel(int16_t x, int16_t y, uint16_t c);
// Runs of row y in their own colours, each as draw_pixel (width 1) or draw_hline (x to
// x + width - 1) would draw it, in order; the adapter ends as after those calls.
#pragma pack(push, 1)
struct RowRun {
    int16_t x, width;
    uint8_t colour;
};
#pragma pack(pop)
void draw_row_runs(const RowRun* runs, int16_t n, int16_t y);

// Bit masks spread to the four planes' bytes: pixels x mod 8 .. 7, 0 .. x mod 8, and x mod 8.
namespace row_masks {
inline constexpr uint32_t FROM[8] = {0xFFFFFFFFu, 0x7F7F7F7Fu, 0x3F3F3F3Fu, 0x1F1F1F1Fu,
                                     0x0F0F0F0Fu, 0x07070707u, 0x03030303u, 0x01010101u};
inline constexpr uint32_t TO[8] = {0x80808080u, 0xC0C0C0C0u, 0xE0E0E0E0u, 0xF0F0F0F0u,
                                   0xF8F8F8F8u, 0xFCFCFCFCu, 0xFEFEFEFEu, 0xFFFFFFFFu};
inline constexpr uint32_t PIXEL[8] = {0x80808080u, 0x40404040u, 0x20202020u, 0x10101010u,
                                      0x08080808u, 0x04040404u, 0x02020202u, 0x01010101u};
} // namespace row_masks

// Row y drawn as runs that cover it from 0 to 639, each starting where the one before ended,
// just as RowWriter draws them: the row's bytes are worked out first and written at once.
// When the runs do not cover the row so, commit() writes nothing and returns false, and the
// caller draws them with a RowWriter instead.
class RowCover {
  public:
    explicit RowCover(int16_t y)
        : cells_(VgaSetResetBatch::cells(
              static_cast<uint16_t>(y >= 0 && y < SCREEN_HEIGHT ? y * SCREEN_ROW_BYTES : 0))),
          ok_(y >= 0 && y < SCREEN_HEIGHT && batch_.all_planes()) {}
    // The pixels from where the cover has got to up to x - 1 take the colour: x past 640
    // counts as 640, x where the cover has got to draws nothing, x before it spoils the cover.
    [[gnu::always_inline]] void to(int16_t x, uint8_t colour) {
        const int16_t end = x < SCREEN_WIDTH ? x : SCREEN_WIDTH;
        if (end <= next_) {
            if (end < next_) ok_ = false;
            return;
        }
        const uint32_t x0 = static_cast<uint32_t>(next_), x1 = static_cast<uint32_t>(end - 1);
        const uint32_t c = host_vga_detail::SPREAD_PLANES[colour & 0x0F];
        const uint32_t b0 = x0 >> 3, b1 = x1 >> 3;
        // The pixels before x0 in its byte are the earlier runs'; those after x1 are the later
        // runs' to set, so a byte's word is simply stored again by each run that reaches it.
        acc_ ^= (acc_ ^ c) & row_masks::FROM[x0 & 7];
        image_[b0] = acc_;
        // Eight words at a time, past the run's end if need be: later runs store over them. The
        // first eight are stored by every run, so only a long run's length takes a jump.
        const Block q{{c, c, c, c, c, c, c, c}};
        std::memcpy(image_ + b0 + 1, &q, sizeof q);
        for (uint32_t b = b0 + 9; b < b1; b += 8) std::memcpy(image_ + b, &q, sizeof q);
        acc_ = b0 != b1 ? c : acc_;
        image_[b1] = acc_;
        last_x0_ = next_;
        colour_ = colour;
        next_ = end;
    }
    // True when the runs so far cover the row from 0 to 639, each where the one before ended.
    bool holds() const { return ok_ && next_ == SCREEN_WIDTH; }
    // Masked writes over a cover that holds, before it is committed, as RowWriter's pixel(x)
    // (x < 640) and run(x0, x1) (x0 <= x1 < 640) would make them after the cover's writes, in
    // a colour of spread_of. They work on the row's words only; commit writes the row once.
    // Kept apart from the cover, so that a caller's loop holds them in registers.
    struct Lines {
        uint32_t latches = 0; // the word the last write read
        uint32_t flips = 0;   // the bits the writes changed
        [[gnu::always_inline]] void pixel(uint32_t x, uint32_t spread) {
            masked(image_ + (x >> 3), row_masks::PIXEL[x & 7], spread);
        }
        [[gnu::always_inline]] void run(uint32_t x0, uint32_t x1, uint32_t spread) {
            uint32_t* const first = image_ + (x0 >> 3);
            uint32_t* const last = image_ + (x1 >> 3);
            if (first == last) {
                masked(first, row_masks::FROM[x0 & 7] & row_masks::TO[x1 & 7], spread);
                return;
            }
            masked(first, row_masks::FROM[x0 & 7], spread);
            for (uint32_t* w = first + 1; w < last; ++w) {
                flips |= *w ^ spread;
                *w = spread;
            }
            masked(last, row_masks::TO[x1 & 7], spread);
        }
        [[gnu::always_inline]] void masked(uint32_t* word, uint32_t mask, uint32_t spread) {
            const uint32_t old = *word;
            latches = old;
            const uint32_t flip = (old ^ spread) & mask;
            *word = old ^ flip;
            flips |= flip;
        }
    };
    static uint32_t spread_of(uint8_t colour) {
        return host_vga_detail::SPREAD_PLANES[colour & 0x0F];
    }
    bool commit() {
        if (!holds()) return false;
        write(Lines{}, NO_LINES);
        return true;
    }
    // Commits a cover that holds with the masked writes made over it, the last of them in the
    // spread colour last_colour (NO_LINES when none was made).
    void commit(const Lines& lines, uint32_t last_colour) { write(lines, last_colour); }
    static constexpr uint32_t NO_LINES = 1; // not a spread colour

  private:
    void write(const Lines& lines, uint32_t last_colour) {
        if (last_colour == NO_LINES) {
            // The last run's last byte was read just before its write: those pixels as they
            // were.
            const uint32_t last = cells_[SCREEN_ROW_BYTES - 1];
            const uint32_t mine =
                last_x0_ >= SCREEN_WIDTH - 8 ? row_masks::FROM[last_x0_ & 7] : 0xFFFFFFFFu;
            batch_.latches_read((image_[SCREEN_ROW_BYTES - 1] & ~mine) | (last & mine));
            batch_.colour(colour_);
        } else {
            batch_.latches_read(lines.latches);
            batch_.colour_spread(last_colour);
        }
        // Separate writes make the picture dirty when the cover or a masked write changes a
        // bit; when no masked write changed one the row is the cover's, so this is the same.
        batch_.image_cells(cells_, image_, SCREEN_ROW_BYTES);
        batch_.changed(lines.flips);
        batch_.finish();
    }
    struct Block {
        uint32_t w[8];
    };
    VgaSetResetBatch batch_;
    uint32_t* cells_;
    bool ok_;
    int16_t next_ = 0;
    int16_t last_x0_ = 0;
    uint8_t colour_ = 0;
    uint32_t acc_ = 0;
    // The row's words, apart from the writer, so that storing them leaves its state in hand.
    // Room for the eight words each run stores after its first byte (up to word 87), and
    // more: the compiler's bounds check cannot see that a run's first byte is before word 80.
    static inline uint32_t image_[SCREEN_ROW_BYTES + 24];
};

// The runs of row y drawn one call each, inline, for a caller that makes them as it walks its
// own lists (the scanline engine): run(x0, x1, c) as draw_hline and pixel(x, c) as draw_pixel
// would draw them, in order; finish() leaves the adapter as after those calls. Runs inside
// 0..639 on a row of the screen take the short way; any other is still drawn exactly.
class RowWriter {
  public:
    explicit RowWriter(int16_t y)
        : cells_(VgaSetResetBatch::cells(row_offset(y))), y_(y),
          limit_(y >= 0 && y < SCREEN_HEIGHT && batch_.all_planes() ? 640u : 0u) {}
    [[gnu::always_inline]] void run(int16_t x0, int16_t x1, uint8_t colour) {
        // As unsigned, x1 < limit and x0 <= x1 say 0 <= x0 <= x1 <= 639 on a shown row.
        const uint32_t ux0 = static_cast<uint32_t>(int32_t{x0});
        const uint32_t ux1 = static_cast<uint32_t>(int32_t{x1});
        if (ux1 >= limit_ || ux0 > ux1) {
            run_anywhere(x0, x1, colour);
            return;
        }
        batch_.colour(colour);
        uint32_t* const first = cells_ + (ux0 >> 3);
        uint32_t* const last = cells_ + (ux1 >> 3);
        if (first == last) {
            batch_.masked_cell(first, row_masks::FROM[ux0 & 7] & row_masks::TO[ux1 & 7]);
            return;
        }
        batch_.masked_cell(first, row_masks::FROM[ux0 & 7]);
        batch_.whole_cells(first + 1, last);
        batch_.masked_cell(last, row_masks::TO[ux1 & 7]);
    }
    // bits * 256 + colour as draw_symbol_row(x, y, ...) draws it: bit 7 leftmost at x.
    [[gnu::always_inline]] void bits(int16_t x, uint8_t bits, uint8_t colour) {
        if (bits == 0) return; // draw_symbol_row draws nothing below 256
        const uint32_t ux = static_cast<uint32_t>(int32_t{x});
        batch_.colour(colour);
        const uint32_t shift = ux & 7;
        const auto left = static_cast<uint8_t>(bits >> shift);
        const auto right = static_cast<uint8_t>(shift != 0 ? bits << (8 - shift) : 0);
        if (ux < limit_ && ux + 8 <= limit_) {
            // Both bytes of x .. x + 7 lie on the row.
            uint32_t* const cell = cells_ + (ux >> 3);
            if (left != 0) batch_.masked_cell(cell, left * 0x01010101u);
            if (right != 0) batch_.masked_cell(cell + 1, right * 0x01010101u);
            return;
        }
        if (left != 0) batch_.masked(offset(x, y_), left);
        if (right != 0) batch_.masked(offset(int32_t{x} + 8, y_), right);
    }
    // True when the row is on the screen with every plane enabled: pixel_on(x) may then be
    // used instead of pixel(x), its test of x against the screen's width made with a constant.
    bool on_screen() const { return limit_ != 0; }
    [[gnu::always_inline]] void pixel_on(int16_t x, uint8_t colour) {
        const uint32_t ux = static_cast<uint32_t>(int32_t{x});
        if (ux >= static_cast<uint32_t>(SCREEN_WIDTH)) {
            run_anywhere(x, x, colour);
            return;
        }
        batch_.colour(colour);
        batch_.masked_cell(cells_ + (ux >> 3), row_masks::PIXEL[ux & 7]);
    }
    // A pixel the caller knows lies in 0..639, on a writer that is on_screen().
    [[gnu::always_inline]] void pixel_in(uint32_t x, uint8_t colour) {
        batch_.colour(colour);
        batch_.masked_cell(cells_ + (x >> 3), row_masks::PIXEL[x & 7]);
    }
    [[gnu::always_inline]] void pixel(int16_t x, uint8_t colour) {
        const uint32_t ux = static_cast<uint32_t>(int32_t{x});
        if (ux >= limit_) {
            run_anywhere(x, x, colour);
            return;
        }
        batch_.colour(colour);
        batch_.masked_cell(cells_ + (ux >> 3), row_masks::PIXEL[ux & 7]);
    }
    void finish() { batch_.finish(); }

  private:
    static uint16_t row_offset(int16_t y) {
        return static_cast<uint16_t>(y >= 0 && y < SCREEN_HEIGHT ? y * SCREEN_ROW_BYTES : 0);
    }
    // Offsets of pixels off the screen's rows wrap inside the 64 KB window, as the port
    // writes of draw_pixel and draw_hline do.
    static uint16_t offset(int32_t x, int32_t y) {
        return static_cast<uint16_t>((y * SCREEN_ROW_BYTES + (x >> 3)) & 0xFFFF);
    }
    void run_anywhere(int16_t x0, int16_t x1, uint8_t colour) {
        if (x1 < x0) return;
        batch_.colour(colour);
        const int32_t b0 = x0 >> 3, b1 = x1 >> 3;
        const auto from = static_cast<uint8_t>(0xFFu >> (x0 & 7));
        const auto to = static_cast<uint8_t>(0xFF80u >> (x1 & 7));
        if (b0 == b1) {
            batch_.masked(offset(x0, y_), static_cast<uint8_t>(from & to));
            return;
        }
        batch_.masked(offset(x0, y_), from);
        if (b1 - b0 > 1) batch_.whole(offset((b0 + 1) * 8, y_), static_cast<uint32_t>(b1 - b0 - 1));
        batch_.masked(offset(x1, y_), to);
    }
    VgaSetResetBatch batch_;
    uint32_t* cells_; // the row's first byte, when it is on the screen
    int16_t y_;
    uint32_t limit_; // 640 on a row of the screen with every plane enabled, else 0
};
// Whole bytes only: byte ceil(x0 / 8) up to the byte before (x1 + 1) / 8.
void fill_row_bytes(int16_t x0, int16_t x1, int16_t y, uint16_t c);
// The same byte range on rows y0..y1.
void fill_rect_bytes(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint16_t c);
// Pixel-exact filled rectangle.
void fill_rect(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint16_t c);

// Masks of draw_vline's w, bits 4-5: one pixel, the high byte as an 8-pixel mask in x's
// byte, that mask from x to the byte's end, that mask ending at x.
constexpr uint16_t VLINE_PIXEL = 0x00;
constexpr uint16_t VLINE_BYTE = 0x10;
constexpr uint16_t VLINE_FROM_X = 0x20;
constexpr uint16_t VLINE_TO_X = 0x30;
// Rows y0..y1 at x; colour = low 4 bits of w. The dash word rotates left once per row and
// the row is drawn when the bit rotated out is 1 (0xFFFF draws every row).
void draw_vline(int16_t x, int16_t y0, int16_t y1, uint16_t w, uint16_t dash);
// Left and bottom edges in c1, right and top edges in c2 (c2 < 0: c1).
void draw_rect_outline(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t c1, int16_t c2);

// ---- Patterns and symbols ----------------------------------------------------------------

// Colour word: low byte the palette index, high byte 0x00/0xFF solid, 1..15 a pattern id.
// Pattern pixels of x0..x1 on row y, anchored to the screen; nothing for pattern id 0.
void draw_pattern_span(int16_t x0, int16_t x1, int16_t y, uint16_t colour_word);
// The same over whole bytes only (byte range as fill_row_bytes); nothing below 256.
void draw_pattern_row_bytes(int16_t x0, int16_t x1, int16_t y, uint16_t colour_word);
// Row y0 + k is drawn when bit 7 - (k mod 8) of the hatch word's low byte is set; on it the
// (x1 - x0 + 1) / 8 whole bytes from x0 / 8 get the high byte's pixels in colour c.
void draw_hatch_rect(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint16_t c, uint16_t hatch);
// word = bits * 256 + c: the 8 pixels of bits (bit 7 leftmost) at x..x+7 of row y, in c;
// nothing when word < 256.
void draw_symbol_row(int16_t x, int16_t y, uint16_t word);
// Writes the whole byte at x / 8 in each plane directly (plane 0 = low byte of planes01,
// plane 1 its high byte, planes 2 and 3 from planes23) on the rows the dash selects, as
// draw_vline: eight pixels of up to eight colours at once.
void write_plane_column(int16_t x, int16_t y0, int16_t y1, uint16_t dash, uint16_t planes01,
                        uint16_t planes23);

// ---- Text --------------------------------------------------------------------------------

// At most 80 characters on rows y - 12 .. y - 1 (y is the row below the text), x aligned
// down to a multiple of 8. Code 0 ends; 8-31 and 33-122 draw their glyph in c; 1-7, 32 and
// 123-191 advance one cell; 192-255 advance (code - 192) cells. Transparent. Returns the
// aligned x plus 8 per cell. Also logs the text through host_text_log.
int16_t draw_text(int16_t x, int16_t y, const char* text, uint16_t c);

// ---- Window frames -----------------------------------------------------------------------

// Style word: scheme in bits 0-2 (0..6), interior texture in the high byte: 0 none, 1 dots
// (pattern 2 in scheme entry 8), 2..7 a hatch word of FRAME_HATCH_WORDS.
// Fills the interior (x0+8, y0+8)-(x1-8, y1-8) and its texture; nothing if x1 < x0 + 24 or
// y1 < y0 + 17.
void frame_fill(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint16_t style);
// The eight-line frame with mitred corners, interior included (x0, x1 aligned down to 8).
void frame_draw(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint16_t style);
// A ridge across a window between rows y_top and y_bottom, closing in towards the middle.
void frame_separator(int16_t x0, int16_t y_top, int16_t x1, int16_t y_bottom, uint16_t style);

// ---- Screen areas under pop-ups ----------------------------------------------------------

// Fixes the region of whole 16-pixel words holding x0..x1, rows y0..y1, for the next
// plane_save / plane_restore; returns rows * words (each plane takes twice that in bytes).
uint16_t plane_region_set(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// Copies one plane (0..3) of the region into buffer, row after row, left to right.
void plane_save(int16_t plane, uint8_t* buffer);
// Writes buffer back into that plane of the region.
void plane_restore(int16_t plane, const uint8_t* buffer);

// ---- Reading the screen back -------------------------------------------------------------

// What the screen shows now: 640x480 palette indexes (0..15), row by row.
void screen_read_pixels(uint8_t* indexes /* 640*480 */);
// The 16 colours the palette registers show now, as 8-bit RGB.
void screen_read_palette(uint8_t rgb[16][3]);

// ---- Run-length pictures -----------------------------------------------------------------

// Shows "<base>.rlx" from the current directory; with clear the screen is first filled with
// the picture's background colour. Returns true when the whole body was read; false (and
// nothing drawn, nothing logged) for an empty name, a missing file or a bad header. Runs
// that fall outside the screen draw only their on-screen part.
bool picture_show(const char* base, bool clear);

// ---- Tables ------------------------------------------------------------------------------

// Patterns 1..15: 32 pixels wide (4 bytes a row, bit 7 of byte 0 leftmost); PATTERN_ROWS[id]
// rows (a power of two). Index 0 is unused (0 rows).
constexpr int PATTERN_COUNT = 15;
extern const uint8_t PATTERN_ROWS[PATTERN_COUNT + 1];
// The rows of pattern id (1..15) as PATTERN_ROWS[id] * 4 bytes; nullptr for any other id.
const uint8_t* pattern_bits(int id);

// The 8x12 font: codes FONT_FIRST..FONT_LAST, one byte a row, bit 7 leftmost.
constexpr int FONT_FIRST = 8;
constexpr int FONT_LAST = 122;
constexpr int FONT_ROWS = 12;
// The FONT_ROWS bytes of a code's glyph; nullptr for codes without one.
const uint8_t* font_glyph(int code);

// Frame schemes 0..6: entries 0..7 the line colours from the outside in (7 also fills the
// interior), entry 8 the interior texture's colour.
constexpr int FRAME_SCHEME_COUNT = 7;
extern const uint8_t FRAME_SCHEMES[FRAME_SCHEME_COUNT][9];
// Hatch words of frame textures 2..7 (entries 0 and 1 unused).
extern const uint16_t FRAME_HATCH_WORDS[8];

// Palette tables 16 bytes apart (table 0 the adapter's default, table 1 the program's),
// followed by the border byte of the last table.
constexpr int PALETTE_TABLE_COUNT = 2;
extern const uint8_t PALETTE_TABLES[PALETTE_TABLE_COUNT * 16 + 1];

// ---- Run-length picture format (shared with the picture converter) ------------------------

constexpr uint16_t RLX_MAGIC = 0x2552;
constexpr int RLX_HEADER_BYTES = 16;
constexpr int RLX_BUFFER_BYTES = 10000;
constexpr int RLX_MAX_RUN = 239;

struct RlxHeader {
    uint16_t magic;
    int32_t file_length;
    uint8_t skip_colour;
    uint8_t background;
};

// Reads the 16 header bytes (little-endian); false when the magic is wrong.
bool rlx_header_parse(const uint8_t bytes[RLX_HEADER_BYTES], RlxHeader* header);
// Writes the 16 header bytes; unused fields are zero.
void rlx_header_write(const RlxHeader& header, uint8_t bytes[RLX_HEADER_BYTES]);

// The body decoder, fed piece by piece; keeps the current row and x between pieces.
struct RlxDecoder {
    int32_t row = 0;
    int32_t x = 0;
    uint8_t skip_colour = 0;
};
// Decodes the whole pairs of a piece and draws their runs (clipped to the screen); a last
// odd byte is left undecoded.
void rlx_decode_piece(RlxDecoder& decoder, const uint8_t* piece, int32_t bytes);

// A whole 640x480 picture of palette indexes (row by row) as an .rlx file, header included:
// a row marker at every row start, runs of at most 239 pixels, the row's trailing runs in
// the skip colour left out (the next marker resets x anyway). A skip colour above 15 skips
// nothing.
std::vector<uint8_t> rlx_encode(const uint8_t* indexes, uint8_t skip_colour, uint8_t background);
