// Number and text fields: the shared edit buffer, character classes, typing and parsing.
#include "ui/ui.h"

#include "core/core.h"
#include "display/display.h"

#include <cstring>

// Lets the user type into number and text fields and turns the typing into a working value or a
// text. press resets the length; key edits the shared buffer, redraws the box and passes the
// buffer to the virtual parse after each key it uses, so the result follows the typing before
// Enter. TextField keeps that key handling and replaces parse and draw_value. Since there is one
// buffer, two fields cannot be in the middle of an edit at once.
char g_edit_buffer[EDIT_BUFFER_SIZE];

namespace {

int16_t i16(int32_t v) {
    return wrap_i16(v);
}

uint8_t char_class_of(int16_t key) {
    if (key == ' ') return CHAR_BLANK;
    // 0x0A is CHAR_NUMBER plus CHAR_DIGIT. The minus has CHAR_NUMBER alone, so a field of class
    // CHAR_DIGIT refuses it.
    if (key == '+') return 0x0A;
    if (key == '-') return CHAR_NUMBER;
    if (key == '.') return CHAR_DOT;
    if (key >= '0' && key <= '9') return 0x0A;
    if (key == ':') return CHAR_TIME;
    const int16_t upper = (key >= 'a' && key <= 'z') ? i16(key - 32) : key;
    if (upper < 'A' || upper > 'Z') return 0;
    switch (upper) {
    case 'A':
    case 'M':
    case 'P':
        return CHAR_LETTER | CHAR_TIME;
    case 'N':
    case 'S':
        return CHAR_LETTER | CHAR_NS;
    case 'E':
    case 'W':
        return CHAR_LETTER | CHAR_EW;
    default:
        return CHAR_LETTER;
    }
}

char upper_of(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

} // namespace

int16_t char_allowed(int16_t key, uint8_t char_class) {
    if (key < 32 || key > 126) return 0;
    // One common bit is enough: a field with CHAR_NUMBER and CHAR_NS takes 5, - and N but not E.
    return (char_class == 0 || (char_class_of(key) & char_class) != 0) ? 1 : 0;
}

// ---- NumberField ----------------------------------------------------------------------------

NumberField::NumberField(const char* label_text, int16_t control_id, int16_t* variable,
                         int16_t maximum_chars, uint8_t class_bits)
    : BoundControl(label_text, control_id, variable, 0),
      max_chars(maximum_chars < 0    ? 0
                : maximum_chars > 32 ? 32
                                     : maximum_chars),
      char_class(class_bits) {
    // The box has room for two characters more than the limit. That limit of 32 keeps the text,
    // cursor and NUL inside the 34-byte edit buffer.
    x2 = i16(label_end + 8 * (max_chars + 2));
}

void number_field_set_suffix(NumberField& field, const char* text) {
    std::memset(field.suffix, 0, sizeof field.suffix);
    // strncpy may write no NUL after two characters; the cleared array supplies it.
    if (text) std::strncpy(field.suffix, text, 2);
}

void NumberField::draw_box() {
    fill_rect(i16(label_end + 2), i16(y1 + 2), x2, i16(y2 - 2), 1);
    const bool active = state == STATE_ACTIVE;
    draw_rect_outline(i16(label_end + 1), i16(y1 + 1), x2, i16(y2 - 1), active ? 3 : 0,
                      active ? 0 : 3);
}

void NumberField::draw() {
    Control::draw();
    draw_box();
    // An active field gets an empty box here, because key draws the typed text itself.
    if (state != STATE_ACTIVE) draw_value();
}

void NumberField::draw_value() {
    char hemisphere = ' ';
    int32_t n = value;
    // The sign becomes a letter: -45 in a CHAR_NS field shows as 45S. The 32-bit n lets -32768 be
    // negated.
    if (char_class & (CHAR_NS | CHAR_EW)) {
        const bool ns = (char_class & CHAR_NS) != 0;
        hemisphere = value >= 0 ? (ns ? 'N' : 'E') : (ns ? 'S' : 'W');
        if (value < 0) n = -n;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d%s%c", static_cast<int>(n), suffix, hemisphere);
    draw_text(i16(label_end + 8), baseline(), text, 15);
}

void NumberField::press(int16_t) {
    // Length 0 makes the next key start the buffer afresh; the working value is kept until then.
    edit_len = 0;
    draw_box();
}

void NumberField::parse(const char* text) {
    if (!text || text[0] == 0) return;
    const bool hemisphere_field = (char_class & (CHAR_NS | CHAR_EW)) != 0;
    int32_t sign = 1;
    const char* p = text;
    // A leading letter sets the sign. Without one the bound variable's sign is kept: typing 12
    // over -30 gives -12, and adding N makes it 12.
    if (hemisphere_field) {
        const char c = upper_of(*p);
        if (c == 'N' || c == 'E')
            ++p;
        else if (c == 'S' || c == 'W')
            sign = -1, ++p;
        else if (var && *var < 0)
            sign = -1;
    }
    // The decimal number at the start, clamped to 16 bits as it is read.
    while (*p == ' ') ++p;
    int64_t n = 0;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // Digits past the limit are still skipped, so that a letter after them is found; n stays below
    // 1000000 and is clamped afterwards.
    for (; *p >= '0' && *p <= '9'; ++p)
        if (n < 100000) n = n * 10 + (*p - '0');
    if (negative) n = -n;
    n = n >= 32767 ? 32767 : n <= -32768 ? -32768 : n;
    value = static_cast<int16_t>(n);
    if (n <= 0) return; // a typed minus keeps its own sign
    if (hemisphere_field) {
        const char c = upper_of(*p);
        if (c == 'S' || c == 'W')
            sign = -1;
        else if (c == 'N' || c == 'E')
            sign = 1;
    }
    value = static_cast<int16_t>(n * sign);
}

int16_t NumberField::key(int16_t code) {
    if (state <= STATE_IDLE || code < 1 || code > 122) return 0;
    char* buf = g_edit_buffer;
    if (edit_len == 0) std::strcpy(buf, "_");
    bool used = false;
    if (code == KEY_BACKSPACE) {
        if (edit_len > 0) {
            --edit_len;
            buf[edit_len] = '_';
            buf[edit_len + 1] = 0;
            used = true;
        }
    } else if (edit_len >= max_chars) {
        state = STATE_IDLE;
    } else if (char_allowed(code, char_class)) {
        buf[edit_len++] = static_cast<char>(code);
        if (edit_len < max_chars) {
            buf[edit_len] = '_';
            buf[edit_len + 1] = 0;
        } else {
            buf[edit_len] = 0;
        }
        used = true;
    }
    if (code == KEY_ESCAPE) {
        buf[0] = 0;
        edit_len = 0;
        state = STATE_IDLE;
        used = true;
    }
    if (code == KEY_ENTER) {
        buf[edit_len] = 0;
        state = STATE_IDLE;
        used = true;
    }
    if (!used) return 0;
    draw_box();
    draw_text(i16(label_end + 8), baseline(), buf, 15);
    parse(buf);
    return 1;
}

// ---- TextField ------------------------------------------------------------------------------

TextField::TextField(const char* label_text, int16_t control_id, char* text_buffer,
                     char* bound_text, int16_t maximum_chars, uint8_t class_bits)
    : NumberField(label_text, control_id, nullptr, maximum_chars, class_bits), buffer(text_buffer),
      bound(bound_text) {
    // The base classes are constructed before word_, so they get a null variable and var is
    // pointed at it here.
    var = &word_;
}

void TextField::apply() {
    if (changed && bound && buffer) {
        // At most max_chars characters are copied, plus the NUL, so the target needs max_chars + 1
        // bytes.
        const size_t n = strnlen(buffer, static_cast<size_t>(max_chars));
        std::memmove(bound, buffer, n);
        bound[n] = 0;
    }
    changed = 0;
}

void TextField::reload() {
    if (bound && buffer) {
        const size_t n = strnlen(bound, static_cast<size_t>(max_chars));
        std::memmove(buffer, bound, n);
        buffer[n] = 0;
    }
    changed = 0;
}

void TextField::draw_value() {
    if (buffer) draw_text(i16(label_end + 8), baseline(), buffer, 15);
}

void TextField::parse(const char* text) {
    if (!buffer || !text || text[0] == 0) return; // Escape keeps what was typed before it
    int16_t i = 0;
    // Stops at edit_len, where the cursor stands: "AB_" with length 2 stores AB, and the next loop
    // writes the NUL.
    for (; i < edit_len && text[i] != 0; ++i) buffer[i] = text[i];
    for (; i <= edit_len; ++i) buffer[i] = 0;
}
