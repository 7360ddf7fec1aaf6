// The replay file: what is written reads back as it was, and every kind of
// bad file is refused with the line it stops at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/host/replay_file.h"
#include "presentation/keyboard.h"

namespace shootz::testing {
namespace {

using Kind = ReplayRecord::Kind;

const std::string Header = "spronglehopper-replay 1 1.0.0 window\n";

// Sets the three fields that records of each kind carry. The rest stay as construction leaves
// them, and the round trip compares those too, so a reader that filled in a field its kind does
// not use would fail.
ReplayRecord rec(Kind kind, std::int64_t call, std::int64_t ns) {
    ReplayRecord r;
    r.kind = kind;
    r.call = call;
    r.ns = ns;
    return r;
}

// The records must form a sequence the reader accepts, not just a list of samples: calls and clock
// never go back, records that answer a call come before the keys of that call, and End is last. A
// new record has to be put where it keeps that order.
TEST(ReplayFile, EveryRecordReadsBackAsItWasWritten) {
    std::vector<ReplayRecord> records;
    ReplayRecord time = rec(Kind::Time, 3, 1'000);
    // Doubles near 50000 lie about 7e-12 apart, so the added 1e-9 survives in the value. It is
    // compared with EXPECT_EQ below, so text rounded to fewer digits would fail.
    time.seconds = 50000.1 + 1e-9;  // a double that needs every digit
    records.push_back(time);
    ReplayRecord sound = rec(Kind::Sound, 4, 1'000);
    sound.value = 1;
    records.push_back(sound);
    ReplayRecord tick = rec(Kind::Tick, 5, 1'000);
    tick.value = 583;
    records.push_back(tick);
    ReplayRecord wait = rec(Kind::Wait, 6, 1'000);
    wait.value = 1'716'381;
    records.push_back(wait);
    ReplayRecord round = rec(Kind::Round, 7, 1'000);
    round.value = 1;
    round.round = 1;
    // The leading zero must be written out, since a digest of fewer than 16 digits is refused.
    round.digest = 0x0123456789abcdefULL;
    records.push_back(round);
    // Moves the clock from 1'000 to 60'000'000 within call 7, which a key record may not do. The
    // keys after it then share its call and time.
    records.push_back(rec(Kind::Clock, 7, 60'000'000));
    // The last key holds a zero byte, so its length of 2 is given; without it the string would end
    // at that byte and be empty. "#" is here because it also begins a comment line.
    for (const std::string& key : {KeyEnter, KeyEsc, KeyBackspace, KeyUp, KeyDown, KeyLeft, KeyRight, std::string(" "),
                                   std::string("d"), std::string("#"), std::string("\t"), std::string("\xe9"),
                                   std::string("\0;", 2)}) {
        ReplayRecord r = rec(Kind::Key, 7, 60'000'000);
        r.key = key;
        records.push_back(r);
    }
    records.push_back(rec(Kind::Quit, 7, 60'000'000));
    ReplayRecord end = rec(Kind::End, 9, 60'000'000);
    // The top bit is set, so the value does not fit a signed 64-bit number.
    end.digest = 0xfedcba9876543210ULL;
    records.push_back(end);

    std::string text = replayHeader("1.0.0", "window");
    for (const ReplayRecord& r : records) text += replayLine(r);
    ReplayRead reading = readReplayText(text);
    ASSERT_FALSE(reading.error) << reading.error->message;
    const Replay& read = reading.replay;
    EXPECT_EQ(read.gameVersion, "1.0.0");
    EXPECT_EQ(read.host, "window");
    // Stops the test on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(read.records.size(), records.size()) << text;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ReplayRecord& a = records[i];
        const ReplayRecord& b = read.records[i];
        EXPECT_EQ(a.kind, b.kind) << i;
        EXPECT_EQ(a.call, b.call) << i;
        EXPECT_EQ(a.ns, b.ns) << i;
        EXPECT_EQ(a.value, b.value) << i;
        EXPECT_EQ(a.round, b.round) << i;
        EXPECT_EQ(a.seconds, b.seconds) << i;
        EXPECT_EQ(a.digest, b.digest) << i;
        EXPECT_EQ(a.key, b.key) << i;
        EXPECT_EQ(b.line, static_cast<int>(i) + 2);
    }
    // Keys read as a player would write them: names, the character, or hex.
    EXPECT_NE(text.find("key 7 60000000 enter\n"), std::string::npos);
    EXPECT_NE(text.find("key 7 60000000 #\n"), std::string::npos);
    EXPECT_NE(text.find("key 7 60000000 0x09\n"), std::string::npos);
    // The two-byte key: both bytes are written as hex pairs, the zero byte first.
    EXPECT_NE(text.find("key 7 60000000 0x003b\n"), std::string::npos);
}

// One refused text. A line of 0 means the error belongs to the file as a whole; message is a
// fragment that the error's text must contain.
struct Bad {
    const char* what;
    std::string text;
    int line;
    const char* message;
};

TEST(ReplayFile, ABadFileIsRefusedAtItsLine) {
    const std::string key = "key 10 500 d\n";
    const std::string end = "end 20 900 0123456789abcdef\n";
    const std::vector<Bad> cases = {
        {"empty", "", 0, "empty"},
        {"no header", key + end, 1, "not a replay"},
        {"a header without its host", "spronglehopper-replay 1 1.0.0\n" + end, 1, "needs the format"},
        {"another format", "spronglehopper-replay 2 1.0.0 window\n" + end, 1, "format \"2\" is not one"},
        {"an unknown host", "spronglehopper-replay 1 1.0.0 toaster\n" + end, 1, "none of window"},
        {"cut within a line", Header + key + "end 20 9", 3, "cut short"},
        {"cut between lines", Header + key, 2, "stops short"},
        {"binary", Header + std::string("key 10 \x01\xff", 9) + "\n", 2, "byte 0x01"},
        {"a zero byte", Header + std::string(1, '\0'), 2, "byte 0x00"},
        {"a carriage return", Header + "key 10 500 d\r\n" + end, 2, "byte 0x0d"},
        {"a line too long", Header + "# " + std::string(300, 'x') + "\n" + end, 2, "longer than 200"},
        {"an unknown record", Header + "jump 1 2\n" + end, 2, "unknown record \"jump\""},
        {"a word missing", Header + "key 10 500\n" + end, 2, "key takes 3 words"},
        {"two spaces", Header + "key 10  500 d\n" + end, 2, "key takes 3 words"},
        {"a signed call", Header + "key -10 500 d\n" + end, 2, "call count \"-10\""},
        {"a huge clock", Header + "key 10 9999999999999999999 d\n" + end, 2, "model clock"},
        {"an unknown key", Header + "key 10 500 shift\n" + end, 2, "\"shift\" is not a key"},
        {"calls going back", Header + key + "key 9 500 d\n" + end, 3, "goes back: call 9 after call 10"},
        {"keys at decreasing times", Header + key + "key 11 499 d\n" + end, 3, "goes back in time"},
        {"a clock record after a key", Header + key + "clock 10 600\n" + end, 3, "cannot follow a key"},
        {"an answer sharing a call", Header + key + "time 10 500 3.5\n" + end, 3, "cannot follow a key"},
        {"a key moving the clock", Header + key + "key 10 501 d\n" + end, 3, "the clock moves within call 10"},
        {"no time of day", Header + "time 3 500 86401\n" + end, 2, "is not seconds since midnight"},
        {"a time in exponent form", Header + "time 3 500 1e3\n" + end, 2, "is not seconds since midnight"},
        {"sound neither on nor off", Header + "sound 3 500 loud\n" + end, 2, "on or off"},
        {"a wait of days", Header + "wait 3 500 99999999999999\n" + end, 2, "more than a day"},
        {"a digest that cannot match", Header + "end 20 900 0123456789ABCDEF\n", 2, "16 lower-case"},
        {"a short digest", Header + "end 20 900 1234\n", 2, "16 lower-case"},
        {"a round out of order", Header + "round 5 100 1 2 0123456789abcdef\n" + end, 2, "cannot follow match 0"},
        {"a match skipped", Header + "round 5 100 1 1 0123456789abcdef\nround 6 100 3 1 0123456789abcdef\n" + end, 3,
         "round 1 of match 3 cannot follow match 1"},
        {"a record after the end", Header + end + key, 3, "after the replay's end"},
    };
    for (const Bad& bad : cases) {
        const ReplayRead read = readReplayText(bad.text);
        if (!read.error) {
            ADD_FAILURE() << bad.what << ": read";
            // There is no error to look into here; going on lets the remaining cases still run.
            continue;
        }
        const ReplayError& error = *read.error;
        EXPECT_EQ(error.line, bad.line) << bad.what << ": " << error.message;
        EXPECT_NE(error.message.find(bad.message), std::string::npos) << bad.what << ": " << error.message;
        // Holds also when good records came before the bad line, as in "a record after the end".
        EXPECT_TRUE(read.replay.records.empty()) << bad.what << ": a refused replay has no records";
        const std::string report = replayErrorReport("r.replay", error);
        EXPECT_EQ(report.find('\n'), std::string::npos) << bad.what;
        EXPECT_EQ(report.rfind(bad.line > 0 ? "r.replay:" + std::to_string(bad.line) + ": " : "r.replay: ", 0), 0u)
            << report;
    }
}

TEST(ReplayFile, AReplayPastItsLimitsIsRefusedAtTheLineThatPassesThem) {
    std::string many = Header;
    // Counts from 1 because the header is already a line: with a limit of 5 this adds 4 comments.
    // The text then has exactly the permitted number of lines, and the next "#" is the first one
    // past it.
    for (std::size_t i = 1; i < LongestReplayLines; ++i) many += "#\n";
    const ReplayRead longest = readReplayText(many + "#\n" + "end 1 1 0123456789abcdef\n");
    ASSERT_TRUE(longest.error) << "read";
    EXPECT_EQ(longest.error->line, static_cast<int>(LongestReplayLines) + 1) << longest.error->message;
    std::string large = Header;
    // With its "# " the line is exactly LongestReplayLine characters before the newline, the
    // longest allowed, so the size limit is reached in as few lines as possible.
    const std::string comment = "# " + std::string(LongestReplayLine - 2, 'x') + "\n";
    while (large.size() <= LargestReplayBytes) large += comment;
    const ReplayRead largest = readReplayText(large);
    ASSERT_TRUE(largest.error) << "read";
    // The message is checked, not just the refusal, to tell the size limit from the limits on
    // lines.
    EXPECT_NE(largest.error->message.find("past 32 MiB"), std::string::npos) << largest.error->message;
}

}  // namespace
}  // namespace shootz::testing
