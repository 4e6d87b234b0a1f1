// startup_test.cpp -- help and version end the command line's reading; the help names every option
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "main/startup.h"

TEST(Startup, HelpAndVersionEndTheReading)
{
    struct row {
        std::vector<std::string> args;
        bool help, version;
        const char* problem;
    } rows[] = {
        {{"--help"}, true, false, ""},
        {{"-h"}, true, false, ""},
        {{"--version"}, false, true, ""},
        {{"-V"}, false, true, ""},
        // Whatever follows is not read, mistakes included.
        {{"D", "--help", "--bogus"}, true, false, ""},
        {{"--version", "--level", "x"}, false, true, ""},
        // A mistake before it is still one.
        {{"--bogus", "--help"}, false, false, "unknown option --bogus"},
        {{"--level", "0", "-V"}, false, false, "not a level number"},
        // As a demo's file name or --level's value it is no request for help.
        {{"--record", "--help"}, false, false, ""},
        {{"--level", "--help"}, false, false, "not a level number"},
        {{"D"}, false, false, ""},
    };
    for (const row& r : rows) {
        const Startup::argsrec a = Startup::parseargs(r.args);
        const std::string at = r.args[0];
        EXPECT_EQ(a.help, r.help) << at;
        EXPECT_EQ(a.version, r.version) << at;
        EXPECT_NE(a.problem.find(r.problem), std::string::npos) << at << ": " << a.problem;
        if (!*r.problem) {
            EXPECT_EQ(a.problem, "") << at;
        }
    }
}

TEST(Startup, TheHelpListsEveryOptionTheParserTakes)
{
    const std::string usage = Startup::usage;
    EXPECT_EQ(usage.rfind("Usage: vesk ", 0), 0u);
    for (const char* option : {"  --record FILE ", "  --replay FILE ", "  --timedemo FILE ", "  --level N ",
                               "  -h, --help ", "  -V, --version "}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
        // and the parser takes what the help offers
        std::string word = option;
        word = word.substr(word.find('-'));
        word = word.substr(0, word.find_first_of(" ,"));
        std::vector<std::string> args{word};
        if (word == "--record" || word == "--replay" || word == "--timedemo") args.push_back("f");
        if (word == "--level") args.push_back("1");
        EXPECT_EQ(Startup::parseargs(args).problem, "") << word;
    }
    std::size_t longest = 0, at = 0;
    while (at < usage.size()) {
        const std::size_t nl = usage.find('\n', at);
        longest = std::max(longest, nl - at);
        at = nl + 1;
    }
    EXPECT_LE(longest, 80u) << "fits a terminal";
}
