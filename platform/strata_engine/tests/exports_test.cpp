// Every function the public header declares is exported by the library.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/strata_engine/kivo_strata_engine.h"

namespace {

// A file that does not open gives an empty text, which then fails the counts in the test rather
// than here.
std::string HeaderText(const char* path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Collects names from two forms of declaration: functions written out with KIVO_STRATA_API, and
// callback registrations that a macro declares, whose full names do not appear in the header's
// text.
std::vector<std::string> DeclaredFunctions() {
    std::ifstream file(KIVO_STRATA_HEADER);
    std::stringstream text;
    text << file.rdbuf();
    const std::string header = text.str();
    std::vector<std::string> names;
    // The part [^;(]* cannot cross a semicolon or a parenthesis, so a match stays within one
    // declaration and ends at the name before its parameter list.
    const std::regex call(R"(KIVO_STRATA_API[^;(]*\b(kivo_strata_\w+)\()");
    // Anchored to the start of a line, so a line beginning with #define does not match.
    const std::regex registration(R"(^KIVO_STRATA_REGISTER\((\w+)\);)", std::regex::multiline);
    for (std::sregex_iterator it(header.begin(), header.end(), call), end; it != end; ++it) {
        names.push_back((*it)[1]);
    }
    for (std::sregex_iterator it(header.begin(), header.end(), registration), end; it != end;
         ++it) {
        // Rebuilds the name the macro makes: the argument engine_uninit becomes
        // kivo_register_engine_uninit_callback.
        names.push_back("kivo_register_" + (*it)[1].str() + "_callback");
    }
    return names;
}

TEST(StrataExportsTest, EveryDeclaredFunctionIsExported) {
    const std::vector<std::string> names = DeclaredFunctions();
    // Guards against an unread header or a pattern that finds nothing, where the loop below would
    // pass without checking a name.
    ASSERT_GT(names.size(), 250u);
    int registrations = 0;
    for (const std::string& name : names) {
        // Looks the name up at run time among the loaded libraries, so a function that is declared
        // but not exported is reported by name.
        EXPECT_NE(dlsym(RTLD_DEFAULT, name.c_str()), nullptr) << name;
        registrations += name.rfind("kivo_register_", 0) == 0 ? 1 : 0;
    }
    // 89 registration methods, two of which register auto-mixer twins as well.
    EXPECT_EQ(registrations, 91);
    // Keeps the library linked even if nothing else of it is used here.
    EXPECT_FALSE(kivo_strata_is_speaker_muted());
}

TEST(StrataExportsTest, TheWhiteboardModuleAndTheLogWriterAreExported) {
    const std::string header = HeaderText(KIVO_WHITEBOARD_HEADER);
    const std::regex call(R"(KIVO_STRATA_API[^;(]*\b(kivo_(whiteboard|api_logger)_\w+)\()");
    int whiteboard = 0;
    int logger = 0;
    for (std::sregex_iterator it(header.begin(), header.end(), call), end; it != end; ++it) {
        const std::string name = (*it)[1];
        EXPECT_NE(dlsym(RTLD_DEFAULT, name.c_str()), nullptr) << name;
        // The conditional picks which counter to increment. Group 2 holds the module part of the
        // name, "whiteboard" or "api_logger".
        ++((*it)[2] == "whiteboard" ? whiteboard : logger);
    }
    EXPECT_EQ(whiteboard, 72);
    EXPECT_EQ(logger, 2);
}

}  // namespace
