// The game runner's --video: a whole match made into a lossless video has
// the match's length, the runner's snaps at its frames' times and the tones
// of its sound.csv; every format by its extension; bad options and files
// that cannot be written are refused in one line, leaving nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/snapshot.h"
#include "presentation/host/picture_fit.h"
#include "support/runner_fixture.h"
#include "tools/video/decoded_video.h"

namespace shootz::testing {
namespace {

constexpr int SampleRate = 48000;

// Frame k is the screen at k / fps s: its first nanosecond.
std::int64_t frameNs(std::int64_t frame, int fps) { return (frame * 1'000'000'000 + fps - 1) / fps; }
std::int64_t lastFrameBy(std::int64_t ns, int fps) { return ns * fps / 1'000'000'000; }

std::int64_t stateNs(const nlohmann::json& state) { return std::llround(state["virtualMs"].get<double>() * 1e6); }

// A wait of exactly `ns` in a script.
std::string waitLine(std::int64_t ns) {
    char line[64];
    std::snprintf(line, sizeof line, "wait %.6f\n", static_cast<double>(ns) / 1e6);
    return line;
}

// The time the runner printed last: "stopped MS" or "ended STATUS MS".
std::int64_t runEndNs(const std::string& out) {
    const std::size_t space = out.find_last_of(' ');
    return std::llround(std::stod(out.substr(space + 1)) * 1e6);
}

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

struct Difference {
    double meanError = 0;  // over every channel of every pixel
    int worst = 0;
};

// The frame against the snap as the window shows it: fitted to the frame's
// 4:3 rectangle, each frame pixel the snap's pixel under its centre, black
// around it.
Difference againstSnap(const std::vector<std::uint8_t>& frame, int width, int height, const Picture& snap) {
    const PixelRect fit = letterbox({width, height});
    Difference d;
    std::int64_t total = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inside = x >= fit.x && x < fit.x + fit.width && y >= fit.y && y < fit.y + fit.height;
            const std::uint8_t* expected = nullptr;
            static const std::uint8_t Black[3] = {0, 0, 0};
            if (inside) {
                const int sx = (2 * (x - fit.x) + 1) * snap.width / (2 * fit.width);
                const int sy = (2 * (y - fit.y) + 1) * snap.height / (2 * fit.height);
                expected = &snap.rgb[(static_cast<std::size_t>(sy) * snap.width + sx) * 3];
            } else {
                expected = Black;
            }
            const std::uint8_t* got = &frame[(static_cast<std::size_t>(y) * width + x) * 3];
            for (int c = 0; c < 3; ++c) {
                const int error = std::abs(got[c] - expected[c]);
                total += error;
                d.worst = std::max(d.worst, error);
            }
        }
    }
    d.meanError = static_cast<double>(total) / (3.0 * width * height);
    return d;
}

// The sound against the log of the sounds queued: each entry's tone at its
// frequency, at the square wave's level, on the samples of its ticks, and
// silence wherever no tone sounds. Returns how many tones were measured.
int expectTheLoggedTones(const std::string& csv, const std::vector<float>& sound) {
    // A sound tick is 2048 counts of the 1193180 Hz timer; its first sample.
    auto sampleOfTick = [](std::int64_t tick) { return (tick * 2048 * SampleRate + 1193179) / 1193180; };
    constexpr std::int64_t Edge = 32;  // the fades in and out take 24 samples
    auto peak = [&](std::int64_t from, std::int64_t to) {
        float p = 0;
        for (std::int64_t i = std::max<std::int64_t>(from, 0); i < std::min<std::int64_t>(to, sound.size()); ++i)
            p = std::max(p, std::abs(sound[i]));
        return p;
    };
    auto expectSilence = [&](std::int64_t from, std::int64_t to, const std::string& where) {
        if (to - from > 2 * Edge) {
            EXPECT_LT(peak(from + Edge, to - Edge), 0.001f) << "sound in " << where;
        }
    };
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    std::int64_t heardUntil = 0;
    int measured = 0;
    while (std::getline(lines, line)) {
        std::int64_t start = 0, ticks = 0;
        int frequency = 0, isNote = 0;
        if (std::sscanf(line.c_str(), "%ld,%d,%ld,%d", &start, &frequency, &ticks, &isNote) != 4) {
            ADD_FAILURE() << "sound.csv: " << line;
            continue;
        }
        // What is queued to sound after the run's end is not heard.
        const std::int64_t from = sampleOfTick(start);
        const std::int64_t to = std::min<std::int64_t>(sampleOfTick(start + ticks), sound.size());
        expectSilence(heardUntil, from, "the gap before " + line);
        heardUntil = to;
        if (frequency == 0 || frequency >= 0.45 * SampleRate) {
            expectSilence(from, to, "the rest " + line);
            continue;
        }
        if (to - from <= 2 * Edge) continue;
        const float level = peak(from + Edge, to - Edge);
        EXPECT_GT(level, 0.15f) << line;
        EXPECT_LT(level, 0.25f) << line;
        // The frequency from the rising zero crossings, however few.
        std::vector<std::int64_t> rises;
        for (std::int64_t i = from + Edge + 1; i < to - Edge; ++i)
            if (sound[i - 1] < 0 && sound[i] >= 0) rises.push_back(i);
        if (rises.size() < 3) continue;
        const double period = static_cast<double>(rises.back() - rises.front()) / static_cast<double>(rises.size() - 1);
        EXPECT_NEAR(SampleRate / period, frequency, frequency * 0.01) << line;
        ++measured;
    }
    expectSilence(heardUntil, static_cast<std::int64_t>(sound.size()), "the end");
    return measured;
}

std::string scriptLines(const std::vector<std::string>& lines, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += lines[i] + "\n";
    return text;
}

class VideoTest : public RunnerTest {
protected:
    RunResult runner(const std::string& arguments) const { return run(SHOOTZ_HEADLESS_RUNNER, arguments); }

    // The runner's snap at exactly `ns`, after `prefix` (a script that
    // types the keys before then; its last command runs before `ns`).
    Picture snapAt(const std::string& options, const std::string& prefix, std::int64_t ns) const {
        std::int64_t from = 0;
        if (!prefix.empty()) {
            RunResult r = runner(options + " " + write("prefix.txt", prefix + "state prefix\n"));
            EXPECT_EQ(r.status, 0) << r.err;
            from = stateNs(json("prefix.json"));
        }
        EXPECT_GE(ns, from);
        RunResult r = runner(options + " " + write("snap.txt", prefix + waitLine(ns - from) + "snap at\n"));
        EXPECT_EQ(r.status, 0) << r.err;
        Picture p;
        p.rgb = tools::readPngRgb((dir / "at.png").string(), p.width, p.height);
        return p;
    }

    // The files the runner left in the test's folder, besides the test's own.
    std::vector<std::string> filesLeft() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            std::string name = entry.path().filename().string();
            if (name != "stdout.txt" && name != "stderr.txt" && name.find(".txt") == std::string::npos)
                names.push_back(name);
        }
        return names;
    }
};

TEST_F(VideoTest, AWholeMatchHasItsLengthItsSnapsAtTheFrameTimesAndTheTonesOfItsSoundLog) {
    constexpr int Fps = 30;
    const std::string options = "--clock 43200";
    std::vector<std::string> lines;
    {
        std::istringstream text(slurp(fs::path(SHOOTZ_TEST_DATA) / "scripts" / "player_two_wins.txt"));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
    }
    RunResult r = runner(options + " --video match.mkv " + write("match.txt", scriptLines(lines, lines.size())));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::int64_t endNs = runEndNs(r.out);
    const std::string soundLog = slurp(dir / "sound.csv");  // before the runs below write theirs

    // The frames checked: two before the first key (the start-up count and
    // the title), and every 20th from the last key to the end, with the last.
    std::size_t firstKey = 0, lastKey = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("key ", 0) == 0) {
            if (firstKey == 0) firstKey = i;
            lastKey = i;
        }
    const std::string beforeKeys = scriptLines(lines, firstKey), afterKeys = scriptLines(lines, lastKey + 1);
    runner(options + " " + write("keys.txt", beforeKeys + "state first\n"));
    const std::int64_t firstKeyNs = stateNs(json("first.json"));
    runner(options + " " + write("keys.txt", afterKeys + "state last\n"));
    const std::int64_t lastKeyNs = stateNs(json("last.json"));
    const std::int64_t lastFrame = lastFrameBy(endNs, Fps);
    std::map<int, Picture> snaps;
    for (std::int64_t k : {std::int64_t{15}, lastFrameBy(firstKeyNs, Fps)})
        snaps[k] = snapAt(options, "", frameNs(k, Fps));
    for (std::int64_t k = lastFrameBy(lastKeyNs, Fps) + 1; k <= lastFrame; k += 20)
        snaps[k] = snapAt(options, afterKeys, frameNs(k, Fps));
    snaps[lastFrame] = snapAt(options, afterKeys, frameNs(lastFrame, Fps));
    ASSERT_GE(snaps.size(), 6u);

    int compared = 0;
    auto checkFrame = [&](int index, const std::vector<std::uint8_t>& rgb) {
        auto snap = snaps.find(index);
        if (snap == snaps.end()) return;
        Difference d = againstSnap(rgb, 1280, 960, snap->second);
        EXPECT_EQ(d.worst, 0) << "frame " << index;
        ++compared;
    };
    DecodedVideo video = decodeVideo((dir / "match.mkv").string(), checkFrame);
    EXPECT_EQ(video.videoCodec, "ffv1");
    EXPECT_EQ(video.audioCodec, "flac");
    ASSERT_EQ(video.width, 1280);
    ASSERT_EQ(video.height, 960);
    EXPECT_EQ(compared, static_cast<int>(snaps.size()));
    const double seconds = static_cast<double>(endNs) / 1e9, frame = 1.0 / Fps;
    EXPECT_EQ(video.frames, lastFrame + 1);
    EXPECT_NEAR(video.frames * frame, seconds, frame);
    EXPECT_NEAR(video.seconds, seconds, frame);

    EXPECT_EQ(video.sampleRate, SampleRate);
    EXPECT_NEAR(static_cast<double>(video.sound.size()) / SampleRate, seconds, frame);
    // The tune's notes; the shorter tones are checked for their level.
    EXPECT_GE(expectTheLoggedTones(soundLog, video.sound), 10);
}

// The title at 640x480 and its tune: each format from its extension, with
// its codecs, size and rate; the lossless ones show every pixel as it is.
TEST_F(VideoTest, EachFormatComesFromItsExtension) {
    struct Case {
        const char* file;
        const char* options;
        const char* videoCodec;
        const char* audioCodec;
        int width, height, fps;
        double meanError;  // of the frame at the snap's time; 0: none at all
    };
    const Case cases[] = {
        {"title.webm", "", "vp9", "opus", 1280, 960, 30, 2.0},
        {"title.mp4", "", "h264", "aac", 1280, 960, 30, 2.0},
        {"title.gif", "--video-size 640x480", "gif", "", 640, 480, 30, 0},
        {"title.webp", "", "webp", "", 1280, 960, 30, 0},
        // Another shape: the picture 4:3 in the middle, black bars beside it.
        {"wide.MKV", "--fps 60 --video-size 1920x1080", "ffv1", "flac", 1920, 1080, 60, 0},
    };
    constexpr std::int64_t SnapNs = 2'500'000'000;
    const Picture title = snapAt("", "", SnapNs);
    ASSERT_EQ(title.width, 640);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RunResult r = runner(std::string("--video ") + c.file + " " + c.options + " " +
                             write("title.txt", waitLine(SnapNs) + "wait 100\n"));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const std::int64_t endNs = runEndNs(r.out);
        const std::int64_t snapFrame = lastFrameBy(SnapNs, c.fps);
        bool seen = false;
        DecodedVideo video = decodeVideo(
            (dir / c.file).string(),
            [&](int index, const std::vector<std::uint8_t>& rgb) {
                if (index != snapFrame) return;
                seen = true;
                Difference d = againstSnap(rgb, c.width, c.height, title);
                if (c.meanError == 0) {
                    EXPECT_EQ(d.worst, 0);
                }
                EXPECT_LE(d.meanError, c.meanError);
            },
            c.fps);
        EXPECT_TRUE(seen);
        EXPECT_EQ(video.videoCodec, c.videoCodec);
        EXPECT_EQ(video.audioCodec, c.audioCodec);
        EXPECT_EQ(video.width, c.width);
        EXPECT_EQ(video.height, c.height);
        const double seconds = static_cast<double>(endNs) / 1e9, frame = 1.0 / c.fps;
        EXPECT_EQ(video.frames, lastFrameBy(endNs, c.fps) + 1);
        EXPECT_NEAR(video.seconds, seconds, frame);
        if (*c.audioCodec) {
            // The tune, less what the lossy encoders add or take at the ends.
            EXPECT_NEAR(static_cast<double>(video.sound.size()) / SampleRate, seconds, 0.05);
            double energy = 0;
            for (float s : video.sound) energy += static_cast<double>(s) * s;
            EXPECT_GT(std::sqrt(energy / static_cast<double>(video.sound.size())), 0.05);
        }
    }
}

TEST_F(VideoTest, VideoOffLeavesTheFramesAndTheirSoundOutUntilVideoOn) {
    const std::string script = "wait 1000\nstate off\nvideo off\nwait 1500\nstate on\nvideo on\nwait 500\n";
    RunResult r = runner("--video part.mkv " + write("part.txt", script));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::int64_t offNs = stateNs(json("off.json")), onNs = stateNs(json("on.json")), endNs = runEndNs(r.out);
    // The frames due by `video off`, and those due after `video on`.
    const std::int64_t kept = lastFrameBy(offNs, 30) + 1 + lastFrameBy(endNs, 30) - lastFrameBy(onNs, 30);
    DecodedVideo video = decodeVideo((dir / "part.mkv").string());
    EXPECT_EQ(video.frames, kept);
    EXPECT_NEAR(static_cast<double>(video.sound.size()) / SampleRate, kept / 30.0, 1 / 30.0);
}

TEST_F(VideoTest, TheSameRunMakesTheSameFile) {
    const std::string script = write("start.txt", "wait 1000\n");
    ASSERT_EQ(runner("--video first.webm " + script).status, 0);
    ASSERT_EQ(runner("--video second.webm " + script).status, 0);
    const std::string first = slurp(dir / "first.webm");
    EXPECT_GT(first.size(), 1000u);
    EXPECT_TRUE(first == slurp(dir / "second.webm"));
}

TEST_F(VideoTest, AReplayMakesTheVideoOfTheGameItRecorded) {
    // The match, then "n" and the credits to the end of the program.
    const std::string script = slurp(fs::path(SHOOTZ_TEST_DATA) / "scripts" / "player_two_wins.txt") +
                               "key enter\nuntil askPlayAgain 2000\nuntil readLine 2000\nkey n enter\n"
                               "until showCredits 2000\nuntil readLine 20000\nkey enter\nuntil ended 2000\n";
    const std::string small = " --video-size 320x240 ";
    RunResult recorded =
        runner("--clock 43200 --record match.replay --video recorded.webm" + small + write("match.txt", script));
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    RunResult played = runner("--replay match.replay --video played.webm" + small);
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(played.err, "");
    EXPECT_EQ(played.out, recorded.out);  // ended, at the same time
    const std::string video = slurp(dir / "recorded.webm");
    EXPECT_GT(video.size(), 10000u);
    EXPECT_TRUE(video == slurp(dir / "played.webm"));
}

TEST_F(VideoTest, BadVideoOptionsAreOneLineAndStatusTwo) {
    struct Case {
        const char* options;
        const char* says;
    };
    const Case cases[] = {
        {"--video title.avi", "--video takes a file ending .webm, .mp4, .mkv, .gif or .webp, not `title.avi`"},
        {"--video webm", "--video takes a file ending"},
        {"--video missing/title.webm", "cannot write missing/title.webm: No such file or directory"},
        {"--video title.txt/title.webm", "cannot write title.txt/title.webm: Not a directory"},
        {"--video title.webm --fps 25", "--fps takes 30 or 60, not `25`"},
        {"--video title.webm --video-size 1281x960", "--video-size takes WIDTHxHEIGHT"},
        {"--video title.webm --video-size 100x80", "--video-size takes WIDTHxHEIGHT"},
        {"--video title.webm --video-size 1280*960", "--video-size takes WIDTHxHEIGHT"},
        {"--fps 60", "--fps and --video-size go with --video"},
        {"--video title.gif --fps 60", "a GIF is made at 30 frames a second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        RunResult r = runner(std::string(c.options) + " " + write("title.txt", "wait 100\n"));
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(isOneLine(r.err));
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(filesLeft(), std::vector<std::string>{});
    }
}

TEST_F(VideoTest, AVideoThatCannotBeWrittenWholeIsOneLineAndLeavesNothing) {
    const std::string script = write("title.txt", "wait 3000\n");
    RunResult r = runLimited("-f 100", SHOOTZ_HEADLESS_RUNNER, "--video title.mkv " + script);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(isOneLine(r.err));
    EXPECT_NE(r.err.find("cannot write title.mkv: "), std::string::npos) << r.err;
    EXPECT_EQ(filesLeft(), std::vector<std::string>{"sound.csv"});
}

TEST_F(VideoTest, ATerminalShowsTheProgressLine) {
    // `script` gives the runner a terminal and copies what it shows.
    const std::string command = std::string("'") + SHOOTZ_HEADLESS_RUNNER +
                                "' --video title.gif --video-size 320x240 " + write("title.txt", "wait 1000\n");
    RunResult r = run("script", "-qec \"" + command + "\" /dev/null");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\rtitle.gif: 0:01."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" of the game, 31 frames, "), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir / "title.gif"));
}

}  // namespace
}  // namespace shootz::testing
