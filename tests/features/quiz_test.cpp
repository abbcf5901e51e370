// The quiz: the class table, the answer layout, the question built from the six nearest
// features of the clicked one's class, the answers by key and by click, the score and the
// two sounds.
#include <set>
#include <string>

#include "ident_fixture.h"

namespace {

struct QuizPlace {
    const char* name;
    uint8_t kind;
    Angle lat, lon;
};

// Around "Centre" at (0, 0): seven cities at 100..700 units in table order, and every kind of
// neighbour that must never be offered. "Lonely" has no neighbour within 45 degrees.
const QuizPlace QUIZ_PLACES[] = {
    {"Centre", 10, 0, 0},
    {"Alpha", 12, 0, 100},
    {"Bravo", 12, -200, 0},
    {"Charlie", 12, 0, -300},
    {"Delta", 12, 400, 0},
    {"Echo", 12, 0, 500},
    {"Foxtrot", 12, 600, 600},
    {"Golf", 12, 0, 700},        // the seventh: farther than the six kept
    {"Near", 12, 0, 49},         // closer than 50 units
    {"Centre Town", 12, 0, 150}, // agrees with "Centre" as far as the shorter name goes
    {"Hidden#1", 12, 0, 250},    // a name with '#'
    {"Peak", 27, 0, 120},        // another class
    {"Offscreen", 12, 0, 130},   // its symbol is not on the screen
    {"Lonely", 12, geo(60), geo(100)},
};
constexpr int16_t FIRST_POINT = 4; // after the area and the origin slot
constexpr int16_t OFFSCREEN = FIRST_POINT + 12;

int16_t g_dialog_open = 1;
int g_answer_redraws = 0, g_score_redraws = 0;

class Quiz : public FeatureTest {
  protected:
    void SetUp() override {
        FeatureTest::SetUp();
        RegionContents r;
        NamePoolBuilder names;
        r.bounds.alt_high = 20000;
        Feature land;
        land.name = static_cast<uint16_t>(names.add("Landia"));
        land.kind = 2;
        land.half_width = land.half_height = 100;
        r.areas.push_back(land);
        Feature blank_area = land;
        blank_area.name = static_cast<uint16_t>(names.add("Otherland"));
        blank_area.lat = blank_area.lon = 20000;
        r.areas.push_back(blank_area);
        r.areas.push_back(blank_area);
        Feature origin;
        origin.name = static_cast<uint16_t>(names.add(""));
        origin.kind = 31;
        r.points.push_back(origin);
        for (const QuizPlace& p : QUIZ_PLACES) {
            Feature f;
            f.name = static_cast<uint16_t>(names.add(p.name));
            f.kind = p.kind;
            f.lat = p.lat;
            f.lon = p.lon;
            f.parent = 0;
            r.points.push_back(f);
        }
        r.names = names.bytes();
        load_region(r);
        feature_set_on_screen(table_element(g_region.features, OFFSCREEN), false);
        g_quiz = QuizState{};
        g_dialog_open = 1;
        g_answer_redraws = g_score_redraws = 0;
        quiz_setup(QuizDialog{[] { return g_dialog_open; }, [] { ++g_answer_redraws; },
                              [] { ++g_score_redraws; }});
        quiz_open();
    }
    void TearDown() override {
        quiz_setup(QuizDialog{});
        FeatureTest::TearDown();
    }

    static void click_place(int i) { click(QUIZ_PLACES[i].lat, QUIZ_PLACES[i].lon); }
    static std::set<std::string> answers() {
        std::set<std::string> out;
        for (const auto& a : g_quiz.answers) out.insert(a);
        return out;
    }
};

TEST(QuizTables, ClassesAndLayout) {
    struct Case {
        uint8_t kind;
        int16_t cls;
    } cases[] = {
        {2, 107},   {5, 107},   {6, 6},    {10, 10},   {20, 10},   {21, 21},   {23, 23},
        {30, 133},  {31, 31},   {42, 42},  {50, 42},   {60, 53},   {63, 53},   {79, 81},
        {102, 81},  {103, 107}, {105, 0},  {128, 107}, {131, 0},   {146, 0},   {148, 147},
        {155, 155}, {199, 133}, {201, 53}, {207, 182}, {209, 184}, {211, 187}, {212, 212},
    };
    for (const Case& c : cases) EXPECT_EQ(quiz_class(c.kind), c.cls) << "kind " << int{c.kind};
    // Row r holds the right name (candidate 0) at position r / 2 + 1, and seven different
    // candidates at most.
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(QUIZ_ANSWER_LAYOUT[r][r / 2], 0) << "row " << r;
        std::set<int> row(std::begin(QUIZ_ANSWER_LAYOUT[r]), std::end(QUIZ_ANSWER_LAYOUT[r]));
        EXPECT_EQ(row.size(), 4u) << "row " << r;
    }
}

TEST_F(Quiz, QuestionFromTheSixNearestOfTheClass) {
    click_place(0);
    ASSERT_EQ(quiz_phase(), QUIZ_ASKING);
    EXPECT_EQ(g_quiz.candidate_count, QUIZ_CANDIDATE_COUNT);
    // The first question, at latitude 0, is row 0: the right name first.
    EXPECT_EQ(g_quiz.correct_slot, 1);
    EXPECT_STREQ(g_quiz.answers[0], "Centre");
    EXPECT_STREQ(g_quiz.answers[1], "Alpha");
    EXPECT_STREQ(g_quiz.answers[2], "Bravo");
    EXPECT_STREQ(g_quiz.answers[3], "Charlie");
    std::set<std::string> kept;
    for (int c = 1; c < QUIZ_CANDIDATE_COUNT; ++c) kept.insert(g_quiz.candidates[c].name);
    EXPECT_EQ(kept,
              (std::set<std::string>{"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"}));
    EXPECT_EQ(g_quiz.threshold, 600);
    EXPECT_EQ(line().rfind("City: Answer The Quiz ", 0), 0u) << line();
    EXPECT_GT(g_answer_redraws, 0);

    // The second question is row 5 (count 1 x 5): the right name at position 3.
    click_place(0);
    EXPECT_EQ(g_quiz.correct_slot, 3);
    EXPECT_EQ(answers(), (std::set<std::string>{"Delta", "Alpha", "Centre", "Foxtrot"}));
    EXPECT_STREQ(g_quiz.answers[2], "Centre");
}

TEST_F(Quiz, RightKeyChimesWrongKeyBuzzes) {
    click_place(0);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(quiz_answer('1', 0), 1);
    std::string tones = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(tones, "host: speaker 500 Hz 50 ms\nhost: speaker 600 Hz 50 ms\n"
                     "host: speaker 700 Hz 50 ms\n");
    EXPECT_EQ(g_quiz.right, 1);
    EXPECT_STREQ(g_quiz.score_text, "1 / 1");
    EXPECT_EQ(quiz_phase(), QUIZ_ANSWERED);
    EXPECT_TRUE(event_test(EV_FEATURE_LINE));
    EXPECT_EQ(line().rfind("City: Centre, Landia ", 0), 0u) << line();
    // Answered: the keys do nothing until the next question.
    for (int16_t key : {'1', '2', '3', '4'}) EXPECT_EQ(quiz_answer(key, 0), 0);
    EXPECT_STREQ(g_quiz.score_text, "1 / 1");

    click_place(0); // right name at 3
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(quiz_answer('4', 0), 1);
    tones = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(tones, "host: speaker 120 Hz 150 ms\nhost: speaker 90 Hz 150 ms\n");
    EXPECT_EQ(g_quiz.wrong, 1);
    EXPECT_STREQ(g_quiz.score_text, "1 / 2");
}

TEST_F(Quiz, AnswersByClickAndOnlyByTheirKeys) {
    click_place(0);
    ::testing::internal::CaptureStderr();
    // A click (code 1) on no field, and keys beyond 1..4.
    EXPECT_EQ(quiz_answer(1, 0), 0);
    EXPECT_EQ(quiz_answer('5', 0), 0);
    EXPECT_EQ(quiz_answer('0', 0), 0);
    EXPECT_EQ(quiz_phase(), QUIZ_ASKING);
    EXPECT_EQ(quiz_answer(1, 1), 1); // a click on answer 1
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_quiz.right, 1);
}

TEST_F(Quiz, ScoreClickClearsAndTheScoreOutlivesTheDialog) {
    click_place(0);
    ::testing::internal::CaptureStderr();
    quiz_answer('2', 0);
    ::testing::internal::GetCapturedStderr();
    EXPECT_STREQ(g_quiz.score_text, "0 / 1");
    g_dialog_open = 0;
    EXPECT_EQ(quiz_phase(), QUIZ_CLOSED);
    g_dialog_open = 1;
    quiz_open();
    EXPECT_EQ(quiz_phase(), QUIZ_WAITING);
    EXPECT_STREQ(g_quiz.score_text, "0 / 1");
    EXPECT_STREQ(g_quiz.answers[0], "");
    const int redraws = g_score_redraws;
    EXPECT_EQ(quiz_answer(1, 5), 2);
    EXPECT_EQ(g_quiz.right + g_quiz.wrong, 0);
    EXPECT_STREQ(g_quiz.score_text, "");
    EXPECT_GT(g_score_redraws, redraws);
}

TEST_F(Quiz, IsolatedFeatureAsksNothing) {
    click_place(13);
    EXPECT_EQ(quiz_phase(), QUIZ_WAITING);
    EXPECT_STREQ(g_quiz.answers[0], "");
    EXPECT_EQ(line().rfind("City: Lonely, Landia ", 0), 0u) << line();
    EXPECT_EQ(quiz_answer('1', 0), 0);
}

TEST_F(Quiz, ClosedDialogLeavesClicksAlone) {
    g_dialog_open = 0;
    click_place(0);
    EXPECT_EQ(g_quiz.question_count, 0);
    EXPECT_EQ(line().rfind("City: Centre, Landia ", 0), 0u) << line();
}

} // namespace
