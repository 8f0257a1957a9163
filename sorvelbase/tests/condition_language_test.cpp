/*
 * Runs the condition evaluator over tables of condition strings and one sample record, comparing
 * the returned 1 or 0. The tables pin down the grammar first, then comparisons of the form
 * key:word against the record's fields. After them come null arguments, bytes outside ASCII, deep
 * nesting and a field without a terminator, and last several threads evaluating at once. Malformed
 * conditions have no error value of their own: they give 0, the same as a false one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/utils/kivo_edu_interpreter.h"

namespace {

// The record is zeroed first, so the fields not set here, such as live_state, are empty strings.
// The tables depend on that.
eval_arguments record() {
    eval_arguments arguments;
    std::memset(&arguments, 0, sizeof(arguments));
    std::strcpy(arguments.role, "host");
    std::strcpy(arguments.current_scene, "sharing");
    std::strcpy(arguments.is_sharing, "true");
    std::strcpy(arguments.multi_screen_mode, "false");
    std::strcpy(arguments.room_type, "living");
    std::strcpy(arguments.is_enterprise, "Zaz");
    return arguments;
}

struct Case {
    const char* condition;
    int expected;
};

// All cases fail on the same source line, so the condition is printed with the failure.
void expectAll(const std::vector<Case>& cases, const eval_arguments& arguments) {
    for (const Case& c : cases)
        EXPECT_EQ(kivo_edu_interpreter_eval(c.condition, &arguments), c.expected)
            << '"' << c.condition << '"';
}

// Operators apply strictly from the left: "true or false and false" is (true or false) and false,
// which gives 0, while parentheses around the last two give 1. Blanks around "and" are optional,
// but "!" has to touch its operand.
TEST(ConditionLanguageTest, LiteralsOperatorsAndClauses) {
    expectAll(
        {
            {"", 0},
            {"  \t ", 0},
            {"true", 1},
            {"false", 0},
            {"!false", 1},
            {"!!true", 1},
            {"! true", 0},
            {"true or false and false", 0},  // one precedence, from the left
            {"true or (false and false)", 1},
            {"false and true or true", 1},
            {"((true))", 1},
            {"!(false or false)", 1},
            {"true false", 0},  // the last clause answers
            {"false true", 1},
            {"truefalse", 0},
            {"true(false)", 0},
            {"trueandtrue", 1},
            {"(true", 0},
            {"true)", 0},
            {"()", 0},
            {"and true", 0},
            {"true and", 0},
            {"true or !", 0},
            {"(true false)", 0},
            {"oration", 0},
            {"true and 1", 0},
            {"true\n", 0},
            {"true & true", 0},
            {"true | true", 0},
            {"true = true", 0},
        },
        record());
}

// A comparison needs the whole word in the same case: against "host", the words "hos", "hostx" and
// "Host" all fail. In "true role:" the finished clause before the bare key keeps its answer,
// whereas "true and role:" leaves an operator without its right side and gives 0.
TEST(ConditionLanguageTest, ComparisonsAgainstTheRecord) {
    expectAll(
        {
            {"role:host", 1},
            {"role:Host", 0},
            {"role:hos", 0},
            {"role:hostx", 0},
            {"role:host)", 0},
            {"!role:attendee", 1},
            {"role:host and current_scene:sharing and !is_sharing:true", 0},
            {"current_scene:sharing and is_sharing:true", 1},
            {"room_type:living or live_state:notstart", 1},
            {"live_state:notstart", 0},  // an empty field never equals a word
            {"is_enterprise:true", 0},
            {"is_enterprise:Zaz", 1},  // letters at both ends of the alphabet
            {"multi_screen_mode:false", 1},
            {"(role:host)and(room_type:living)", 1},
            {"true role:", 1},  // a key at the end ends the condition
            {"true and role:", 0},
            {"role:", 0},
            {"role: host", 0},  // a blank after the colon
            {"role:host_x", 0},
            {"role:9", 0},
            {"rolex:host", 0},
            {"is_handup_lock:true", 0},
        },
        record());
}

TEST(ConditionLanguageTest, OutsideInputIsRefusedWithoutHarm) {
    const eval_arguments arguments = record();
    EXPECT_EQ(kivo_edu_interpreter_eval(nullptr, &arguments), 0);
    EXPECT_EQ(kivo_edu_interpreter_eval("true", nullptr), 0);
    // The complete clause in front does not save the condition; a byte outside ASCII turns the
    // result to 0.
    EXPECT_EQ(kivo_edu_interpreter_eval("true \xC3\xA9", &arguments), 0);
    EXPECT_EQ(kivo_edu_interpreter_eval("\x80", &arguments), 0);

    // Nesting has a limit that applies to parentheses and negations alike: 5000 levels still
    // evaluate, 10001 give 0. The 4000 negations are an even number, so they cancel out and leave
    // 1.
    auto nested = [](int depth) {
        return std::string(depth, '(') + "true" + std::string(depth, ')');
    };
    EXPECT_EQ(kivo_edu_interpreter_eval(nested(5000).c_str(), &arguments), 1);
    EXPECT_EQ(kivo_edu_interpreter_eval(nested(10001).c_str(), &arguments), 0);
    EXPECT_EQ(kivo_edu_interpreter_eval((std::string(10001, '!') + "true").c_str(), &arguments),
              0);
    EXPECT_EQ(kivo_edu_interpreter_eval((std::string(4000, '!') + "true").c_str(), &arguments), 1);

    // A field without its terminator is read as at most 127 bytes.
    eval_arguments unterminated = arguments;
    // Fills the whole field, terminator included. The field then reads as 127 letters, so a word
    // of 127 matches and one of 128 does not.
    std::memset(unterminated.role, 'a', sizeof(unterminated.role));
    const std::string word127 = "role:" + std::string(127, 'a');
    const std::string word128 = "role:" + std::string(128, 'a');
    EXPECT_EQ(kivo_edu_interpreter_eval(word127.c_str(), &unterminated), 1);
    EXPECT_EQ(kivo_edu_interpreter_eval(word128.c_str(), &unterminated), 0);
}

TEST(ConditionLanguageTest, ConcurrentEvaluationsShareNothing) {
    std::vector<std::thread> threads;
    // Each thread writes only its own element and the vector never grows, so no lock is needed;
    // the joins come before the read.
    std::vector<int> wrong(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &wrong] {
            eval_arguments arguments = record();
            // Odd threads hold "host" and expect 1, even ones hold "guest" and expect 0. State
            // shared between evaluations would mix up the two results.
            std::strcpy(arguments.role, t % 2 ? "host" : "guest");
            for (int i = 0; i < 2000; ++i) {
                const int expected = t % 2;
                if (kivo_edu_interpreter_eval("(role:host or false) and !is_enterprise:x",
                                              &arguments) != expected) {
                    ++wrong[t];
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(8, 0));
}

}  // namespace
