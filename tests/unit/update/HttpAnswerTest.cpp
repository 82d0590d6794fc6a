/*
 * Feeds raw answers to HttpAnswer and compares the status it reads from them, with 0 standing for
 * bytes that are no HTTP answer. The cases fix how strict the reading is: version 1 with a single
 * minor digit, one space, then exactly three digits that end there. The parameterised test runs
 * once for each entry of the list.
 */
#include <gtest/gtest.h>

#include <string>

#include "Update/HttpAnswer.h"

namespace {
struct StatusCase
{
    const char* name;
    std::string answer;
    int status; // 0: not HTTP
};

// googletest finds this by argument lookup and prints the name, not the raw bytes, when a case
// fails.
void PrintTo(const StatusCase& c, std::ostream* os)
{
    *os << c.name;
}

class HttpAnswerStatus : public testing::TestWithParam<StatusCase>
{
};
}

TEST_P(HttpAnswerStatus, ComesOnlyFromAWellFormedStatusLine)
{
    const StatusCase& c = GetParam();
    EXPECT_EQ(HttpAnswer(c.answer).Status(), c.status);
}

// A number further on does not count: "Content-Length: 200" below a bare "HTTP/1.0" gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpAnswerStatus,
    testing::Values(StatusCase{"1.0 with a reason", "HTTP/1.0 200 OK\r\n\r\n", 200},
                    StatusCase{"1.1 with a reason", "HTTP/1.1 404 Not Found\r\n\r\n", 404},
                    StatusCase{"line feeds only", "HTTP/1.0 302 Found\nLocation: /a\n\n", 302},
                    StatusCase{"no reason", "HTTP/1.1 204\r\n\r\n", 204},
                    StatusCase{"the status line alone", "HTTP/1.0 500", 500},
                    StatusCase{"no status on the first line",
                               "HTTP/1.0\r\nContent-Length: 200\r\n\r\nrefused", 0},
                    StatusCase{"a version run into garbage", "HTTP/9.9garbage 201 x", 0},
                    StatusCase{"a version other than 1.x", "HTTP/2.0 200 OK\r\n\r\n", 0},
                    StatusCase{"a version of two digits", "HTTP/1.10 200 OK\r\n\r\n", 0},
                    StatusCase{"two spaces", "HTTP/1.0  200 OK\r\n\r\n", 0},
                    StatusCase{"a tab", "HTTP/1.0\t200 OK\r\n\r\n", 0},
                    StatusCase{"two digits", "HTTP/1.0 20 OK\r\n\r\n", 0},
                    StatusCase{"four digits", "HTTP/1.0 2000 OK\r\n\r\n", 0},
                    StatusCase{"a letter after the digits", "HTTP/1.0 200x OK\r\n\r\n", 0},
                    StatusCase{"lower case", "http/1.0 200 OK\r\n\r\n", 0},
                    StatusCase{"not HTTP", "OK 200\n", 0},
                    StatusCase{"empty", "", 0}));
