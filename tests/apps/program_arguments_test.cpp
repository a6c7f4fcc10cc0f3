// Every program answers --help, and refuses a bad argument with a message that says what is
// allowed, instead of starting anyway or falling back silently.
#include <gtest/gtest.h>

#include <string>

#include "apps/program_run.h"

namespace zorbrix {
namespace {

using testing::RunProgram;

constexpr int kUsageError = 64;

struct ArgumentCase {
    const char* program;
    const char* arguments;
    int exitCode;
    const char* says;  // a part of what the program prints
};

class ProgramArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ProgramArguments, AnswerAsDocumented) {
    const ArgumentCase& c = GetParam();
    const auto run = RunProgram(c.program, c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.program << " " << c.arguments << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.program << " " << c.arguments << "\n"
                                                          << run.output;
}

const ArgumentCase kCases[] = {
    {"zorbrix-soundcheck", "--help", 0, "usage: zorbrix-soundcheck"},
    {"zorbrix-soundcheck", "--bogus", kUsageError, "unknown argument '--bogus'"},
    {"zorbrix-soundcheck", "--music-seconds", kUsageError, "--music-seconds needs a value"},
    {"zorbrix-soundcheck", "--music-seconds -1", kUsageError, "from 0 to 600, not '-1'"},
    {"zorbrix-soundcheck", "--music-seconds 2x", kUsageError, "not '2x'"},
    {"zorbrix-soundcheck", "--analyze", kUsageError, "--analyze needs a value"},
    {"zorbrix-server", "--help", 0, "usage: zorbrix-server"},
    {"zorbrix-server", "", kUsageError, "--data DIR is required"},
    {"zorbrix-server", "--data /tmp --port 99999", kUsageError,
     "--port must be a whole number from 0 to 65535, not '99999'"},
    {"zorbrix-server", "--data /tmp --port -1", kUsageError, "not '-1'"},
    {"zorbrix-server", "--data /tmp --list-size 0", kUsageError,
     "--list-size must be a whole number from 1 to 100000"},
    {"zorbrix-server", "--data", kUsageError, "--data needs a value"},
    {"zorbrix-server", "--data /tmp --frobnicate", kUsageError, "unknown argument '--frobnicate'"},
};

INSTANTIATE_TEST_SUITE_P(Programs, ProgramArguments, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace zorbrix
