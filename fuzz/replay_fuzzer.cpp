// Replay files: the input is read as a replay file is. A ReplayError naming
// a line of the input is the right answer to a bad one; its report is one
// line of printable text.
//
// Besides the sanitizers' checks: a replay that is read holds records whose
// calls and clock never go back and whose last is the end or a stop; written
// out again it reads back record for record as it was.
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "presentation/host/replay_file.h"

namespace {

using namespace shootz;

bool printableLine(const std::string& text) {
    for (char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return !text.empty();
}

bool sameRecord(const ReplayRecord& a, const ReplayRecord& b) {
    return a.kind == b.kind && a.call == b.call && a.ns == b.ns && a.value == b.value && a.round == b.round &&
           a.seconds == b.seconds && a.digest == b.digest && a.key == b.key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ReplayRead first = readReplayText(text);
    if (first.error) {
        FUZZ_CHECK(first.error->line >= 0);
        FUZZ_CHECK(printableLine(replayErrorReport("fuzz.replay", *first.error)));
        return 0;
    }
    const Replay& replay = first.replay;
    FUZZ_CHECK(!replay.records.empty());
    const ReplayRecord::Kind last = replay.records.back().kind;
    FUZZ_CHECK(last == ReplayRecord::Kind::End || last == ReplayRecord::Kind::Stop);
    std::string again = replayHeader(replay.gameVersion, replay.host);
    for (std::size_t i = 0; i < replay.records.size(); ++i) {
        const ReplayRecord& r = replay.records[i];
        FUZZ_CHECK(r.line >= 2);
        if (i > 0) {
            FUZZ_CHECK(r.call >= replay.records[i - 1].call);
            FUZZ_CHECK(r.ns >= replay.records[i - 1].ns);
            FUZZ_CHECK(r.line > replay.records[i - 1].line);
        }
        if (r.kind == ReplayRecord::Kind::Key) FUZZ_CHECK(!r.key.empty() && r.key.size() <= 2);
        again += replayLine(r);
    }
    const ReplayRead reread = readReplayText(again);
    FUZZ_CHECK(!reread.error);  // what was read is written so that it reads back
    const Replay& read = reread.replay;
    FUZZ_CHECK(read.records.size() == replay.records.size());
    for (std::size_t i = 0; i < read.records.size(); ++i) FUZZ_CHECK(sameRecord(read.records[i], replay.records[i]));
    return 0;
}
