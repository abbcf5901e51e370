// The geography quiz: a click on the globe while the dialog is open asks for the clicked
// feature's name among four, the other three taken from the nearest features of its class
// that are at least a little way off; the answer is scored and chimes or buzzes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "features/features.h"
#include "features/ident_internal.h"
#include "host/host.h"
#include "mapdata/mapdata.h"

QuizState g_quiz{};

const int8_t QUIZ_ANSWER_LAYOUT[8][QUIZ_ANSWER_COUNT] = {
    {0, 1, 2, 3}, {0, 5, 4, 2}, {6, 0, 1, 4}, {4, 0, 1, 2},
    {2, 3, 0, 5}, {4, 1, 0, 6}, {5, 4, 3, 0}, {3, 6, 5, 0},
};

namespace {

struct ClassRange {
    uint8_t low, high;
    int16_t cls;
};

// Searched in order; the first range starting above the kind ends the search.
constexpr ClassRange CLASS_RANGES[] = {
    {2, 5, 107},     {10, 20, 10},    {21, 22, 21},    {24, 26, 24},    {27, 28, 27},
    {30, 30, 133},   {40, 41, 40},    {42, 50, 42},    {60, 63, 53},    {79, 102, 81},
    {103, 128, 107}, {130, 137, 133}, {139, 148, 147}, {156, 169, 157}, {170, 180, 171},
    {188, 197, 189}, {199, 199, 133}, {200, 200, 147}, {201, 201, 53},  {202, 202, 155},
    {203, 203, 157}, {204, 204, 171}, {205, 205, 180}, {206, 206, 181}, {207, 207, 182},
    {208, 209, 184}, {210, 210, 185}, {211, 211, 187},
};
static_assert(sizeof CLASS_RANGES / sizeof CLASS_RANGES[0] == 28);

constexpr uint8_t QUIZ_KIND_FLAGS = 0x70; // point or area kinds that Find also offers
constexpr size_t NAME_COMPARED = 11;

QuizDialog g_dialog;

bool is_point_kind(uint8_t kind) {
    return kind >= 10 && kind <= 33;
}

// Equal within the first 11 characters; the comparison ends, as equal, at the end of either
// name or at a '$'.
bool same_leading_name(const char* a, const char* b) {
    for (size_t i = 0; i < NAME_COMPARED; ++i) {
        if (a[i] == '\0' || b[i] == '\0' || a[i] == '$' || b[i] == '$') return true;
        if (a[i] != b[i]) return false;
    }
    return true;
}

int16_t angle_gap(Angle a, Angle b) {
    const int32_t d = std::abs(int32_t{wrap_i16(int32_t{a} - b)});
    return static_cast<int16_t>(d > 32767 ? 32767 : d);
}

// The first candidate from 1 on with the largest distance.
int farthest_candidate() {
    const QuizState& q = g_quiz;
    int farthest = 1;
    for (int c = 2; c < QUIZ_CANDIDATE_COUNT; ++c)
        if (q.candidates[c].distance > q.candidates[farthest].distance) farthest = c;
    return farthest;
}

int16_t farthest_distance() {
    return g_quiz.candidates[farthest_candidate()].distance;
}

void score_format() {
    QuizState& q = g_quiz;
    std::snprintf(q.score_text, sizeof q.score_text, "%d / %d", q.right, q.right + q.wrong);
}

void answers_clear() {
    for (auto& a : g_quiz.answers) a[0] = '\0';
}

// Offers a feature at distance d: the six places fill first; then a nearer one replaces the
// farthest kept (the first of equals), and the bar is always the farthest distance kept, so
// the six nearest stay.
void candidate_offer(const char* name, int16_t d) {
    QuizState& q = g_quiz;
    if (d >= q.threshold || d < QUIZ_NEAR) return;
    if (q.candidate_count < QUIZ_CANDIDATE_COUNT) {
        q.candidates[q.candidate_count++] = QuizCandidate{name, d};
        if (q.candidate_count == QUIZ_CANDIDATE_COUNT) q.threshold = farthest_distance();
        return;
    }
    q.candidates[farthest_candidate()] = QuizCandidate{name, d};
    q.threshold = farthest_distance();
}

void candidates_gather(const TableHeader& t, int16_t clicked) {
    const Identification& id = g_identification;
    const uint8_t* rec = table_element(t, static_cast<uint16_t>(clicked));
    const int16_t cls = quiz_class(feature_kind(rec));
    const bool point = is_point_kind(feature_kind(rec));
    const char* own = feature_name(t, static_cast<uint16_t>(clicked));
    QuizState& q = g_quiz;
    q.candidates[0] = QuizCandidate{own, 0};
    for (int c = 1; c < QUIZ_CANDIDATE_COUNT; ++c)
        q.candidates[c] = QuizCandidate{nullptr, QUIZ_FAR};
    q.candidate_count = 1;
    q.threshold = QUIZ_FAR;
    if (own[0] == '\0') return;
    for (int32_t i = 0; i < t.total; ++i) {
        const auto index = static_cast<uint16_t>(i);
        const uint8_t* f = table_element(t, index);
        const uint8_t kind = feature_kind(f);
        if ((kind_flags(kind) & QUIZ_KIND_FLAGS) == 0) continue;
        // Beside a clicked point only the points whose symbols are on the screen count.
        if (point && (feature_zone_word(f) & 1) == 0) continue;
        if (quiz_class(kind) != cls) continue;
        const char* name = feature_name(t, index);
        if (std::strchr(name, '#') != nullptr || same_leading_name(name, own)) continue;
        const int16_t d = std::max(angle_gap(feature_lon(f), id.point_lon),
                                   angle_gap(feature_lat(f), id.point_lat));
        candidate_offer(name, d);
    }
}

} // namespace

int16_t quiz_class(uint8_t kind) {
    if (kind == 105 || kind == 131 || kind == 146) return 0;
    for (const ClassRange& r : CLASS_RANGES) {
        if (r.low > kind) break;
        if (kind <= r.high) return r.cls;
    }
    return kind;
}

void quiz_setup(const QuizDialog& dialog) {
    g_dialog = dialog;
    ident_set_quiz_hooks(quiz_phase, quiz_build_question);
}

int16_t quiz_phase() {
    if (g_dialog.is_open == nullptr || !g_dialog.is_open()) return QUIZ_CLOSED;
    return g_quiz.phase;
}

void quiz_open() {
    g_quiz.phase = QUIZ_WAITING;
    answers_clear();
    score_format();
}

void quiz_build_question() {
    QuizState& q = g_quiz;
    const Identification& id = g_identification;
    const int32_t r = (int32_t{q.question_count} * 5 + id.point_lat) & 7;
    q.question_count = wrap_i16(int32_t{q.question_count} + 1);
    q.correct_slot = static_cast<int16_t>(r / 2 + 1);
    q.candidate_count = 0;
    answers_clear();
    const TableHeader& t = g_region.features;
    if (id.feature >= 0 && id.feature < t.total) candidates_gather(t, id.feature);
    if (q.candidate_count == QUIZ_CANDIDATE_COUNT)
        for (int p = 0; p < QUIZ_ANSWER_COUNT; ++p)
            visible_name_copy(q.answers[p], q.candidates[QUIZ_ANSWER_LAYOUT[r][p]].name,
                              QUIZ_ANSWER_CHARS);
    if (g_dialog.answers_changed) g_dialog.answers_changed();
    q.phase = q.candidate_count == QUIZ_CANDIDATE_COUNT ? QUIZ_ASKING : QUIZ_WAITING;
}

int16_t quiz_answer(int16_t key, int16_t field) {
    QuizState& q = g_quiz;
    if (field == 5) {
        q.right = q.wrong = 0;
        q.score_text[0] = '\0';
        if (g_dialog.score_changed) g_dialog.score_changed();
        return 2;
    }
    if (q.phase != QUIZ_ASKING) return 0;
    int16_t answer = 0;
    if (field >= 1 && field <= QUIZ_ANSWER_COUNT)
        answer = field;
    else if (field == 0 && key >= '1' && key <= '4')
        answer = static_cast<int16_t>(key - '0');
    if (answer == 0) return 0;
    if (answer == q.correct_slot) {
        q.right = wrap_i16(int32_t{q.right} + 1);
        quiz_sound_right();
    } else {
        q.wrong = wrap_i16(int32_t{q.wrong} + 1);
        quiz_sound_wrong();
    }
    score_format();
    if (g_dialog.score_changed) g_dialog.score_changed();
    q.phase = QUIZ_ANSWERED;
    event_raise(static_cast<EventFlags>(EV_FEATURE_LINE | EV_STATUS_LINE));
    return 1;
}

void quiz_sound_right() {
    for (uint16_t hz : {500, 600, 700}) host_speaker_tone(hz, 50);
}

void quiz_sound_wrong() {
    host_speaker_tone(120, 150);
    host_speaker_tone(90, 150);
}
