// Online games between two headless runners on this computer, straight over
// the loopback and through a relay that drops, holds back and reorders
// datagrams: both play the same match to the same states. And the ways an
// online game ends early: versions that differ, a player who leaves, a
// network that goes silent. Every runner listens on a port of its own
// choosing (0), which it says on stderr, so that tests run side by side.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fcntl.h>

#include <fstream>
#include <sstream>
#include <optional>
#include <regex>
#include <thread>

#include "presentation/host/net/handshake.h"
#include "presentation/host/net/online_start.h"
#include "presentation/host/replay_file.h"
#include "support/runner_fixture.h"

extern char** environ;

namespace shootz::testing {
namespace {

using namespace std::chrono_literals;

// Looks again, every 10 ms, until `done` holds or `hangBound` has passed: the
// bound only catches a hang, never how quickly the awaited thing comes.
template <typename Done>
bool pollUntil(Done done, std::chrono::seconds hangBound) {
    const auto giveUpAt = std::chrono::steady_clock::now() + hangBound;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= giveUpAt) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A program started in the background, its output in files of the test's folder.
class Background {
public:
    Background(const fs::path& dir, const std::string& name, std::vector<std::string> argv)
        : out_(dir / (name + ".out")), err_(dir / (name + ".err")) {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        if (posix_spawn(&pid_, args[0], &files, nullptr, args.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~Background() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGCONT);
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    // The first match of `pattern` in the program's stderr (or stdout), once
    // it is there; empty if the program ends first or nothing comes within
    // the bound, which only catches a hang.
    std::string awaitLine(const std::string& pattern, bool fromStdout = false, std::chrono::seconds bound = 10s) {
        const std::regex wanted(pattern);
        std::string line;
        pollUntil(
            [&] {
                std::smatch found;
                std::string text = slurp(fromStdout ? out_ : err_);
                if (std::regex_search(text, found, wanted)) line = found.size() > 1 ? found[1].str() : found[0].str();
                return !line.empty() || finished();
            },
            bound);
        return line;
    }

    // The exit status once it has ended; -1 if it still runs after the bound.
    int wait(std::chrono::seconds bound = 120s) {
        pollUntil([&] { return finished(); }, bound);
        return status_ ? *status_ : -1;
    }

    void signal(int number) { ::kill(pid_, number); }
    std::string out() const { return slurp(out_); }
    std::string err() const { return slurp(err_); }

private:
    bool finished() {
        if (status_) return true;
        int raw = 0;
        if (::waitpid(pid_, &raw, WNOHANG) != pid_) return false;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return true;
    }

    fs::path out_, err_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

class OnlineTest : public RunnerTest {
protected:
    std::string script(const std::string& name) const {
        return (fs::path(SHOOTZ_TEST_DATA) / "scripts" / (name + ".txt")).string();
    }
    // A runner of its own in the folder NAME, with the given options and script.
    std::unique_ptr<Background> runner(const std::string& name, std::vector<std::string> options,
                                       const std::string& scriptPath) {
        fs::create_directories(dir / name);
        std::vector<std::string> argv{SHOOTZ_HEADLESS_RUNNER, "--out", (dir / name).string()};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(scriptPath);
        return std::make_unique<Background>(dir, name, argv);
    }
    // The port a host runner says it waits on.
    static std::string portOf(Background& host) { return host.awaitLine("give them [0-9.]+:([0-9]+) "); }
    std::unique_ptr<Background> relay(const std::string& to, std::vector<std::string> impairments = {}) {
        std::vector<std::string> argv{SHOOTZ_UDP_RELAY, "--to", to};
        argv.insert(argv.end(), impairments.begin(), impairments.end());
        return std::make_unique<Background>(dir, "relay", argv);
    }
    nlohmann::json state(const std::string& side, const std::string& name) const {
        return nlohmann::json::parse(slurp(dir / side / (name + ".json")));
    }

    // Host and guest, playing online_host.txt and online_guest.txt, end
    // alike, round start by round start.
    void playTheMatch(Background& host, Background& guest) {
        EXPECT_EQ(host.wait(), 0) << host.err();
        EXPECT_EQ(guest.wait(), 0) << guest.err();
        EXPECT_EQ(host.out(), guest.out());
        EXPECT_EQ(host.out().rfind("ended 0 ", 0), 0u) << host.out();
        EXPECT_EQ(host.err().find("out of step"), std::string::npos) << host.err();
        for (const char* name : {"round1", "round2", "round3", "last"})
            EXPECT_EQ(state("host", name), state("guest", name)) << name;
        EXPECT_EQ(slurp(dir / "host" / "sound.csv"), slurp(dir / "guest" / "sound.csv"));
        // A match was played: the final score is 2 to something.
        const nlohmann::json shooters = state("host", "last")["round"]["shooters"];
        const double one = shooters[0]["score"], two = shooters[1]["score"];
        EXPECT_EQ(std::max(one, two), 2) << shooters;
    }
};

TEST_F(OnlineTest, TwoRunnersPlayAWholeMatchOverTheLoopback) {
    const std::string hostReplay = (dir / "host.replay").string(), guestReplay = (dir / "guest.replay").string();
    auto host = runner("host", {"--clock", "43200", "--record", hostReplay, "--host", "0"}, script("online_host"));
    const std::string port = portOf(*host);
    ASSERT_FALSE(port.empty()) << host->err();
    // The guest's own clock is not used: both start from the host's.
    auto guest = runner("guest", {"--clock", "999", "--record", guestReplay, "--join", "127.0.0.1:" + port},
                        script("online_guest"));
    playTheMatch(*host, *guest);
    // Each side's replay holds the same match, both players' keys in it, and
    // plays back alone to the same end, its digests checked on the way.
    EXPECT_EQ(slurp(hostReplay), slurp(guestReplay));
    fs::create_directories(dir / "replayed");
    Background replayed(dir, "replayed",
                        {SHOOTZ_HEADLESS_RUNNER, "--out", (dir / "replayed").string(), "--replay", guestReplay});
    EXPECT_EQ(replayed.wait(), 0) << replayed.err();
    EXPECT_EQ(replayed.out(), host->out());
    EXPECT_EQ(state("guest", "round1")["random"], state("host", "round1")["random"]);
    // Half a loopback round trip and the margin: the shortest delay or a little more.
    const std::string delay = host->awaitLine("input delay ([0-9]+) ms");
    EXPECT_GE(std::stoi(delay), 20);
    EXPECT_LE(std::stoi(delay), 25);
    EXPECT_NE(guest->err().find("input delay " + delay + " ms"), std::string::npos) << guest->err();
}

TEST_F(OnlineTest, TheSameMatchThroughANetworkThatDropsDelaysAndReorders) {
    const std::vector<std::string> badNetwork{"--drop", "0.1", "--reorder", "0.1", "--delay-min", "50", "--delay-max", "150"};
    // The input delay chosen through it: round trips of 100 to 300 ms.
    {
        auto host = runner("measuring", {"--host", "0"}, write("measuring.txt", "until ended 60000\n"));
        const std::string port = portOf(*host);
        ASSERT_FALSE(port.empty()) << host->err();
        auto relayed = relay("127.0.0.1:" + port, badNetwork);
        const std::string relayPort = relayed->awaitLine("listening on ([0-9]+)", true);
        auto guest = runner("leaving", {"--join", "127.0.0.1:" + relayPort}, write("leaving.txt", "until showTitle 3000\n"));
        const std::string delay = host->awaitLine("input delay ([0-9]+) ms");
        ASSERT_FALSE(delay.empty()) << host->err();
        EXPECT_GE(std::stoi(delay), 70);
        EXPECT_LE(std::stoi(delay), 250);
        EXPECT_EQ(guest->wait(), 0) << guest->err();
        EXPECT_EQ(host->wait(), 0) << host->err();
    }
    // The match, at a delay set by hand so that it goes as it goes on the
    // loopback at that delay: the network's misbehaviour changes nothing.
    auto host = runner("host", {"--clock", "43200", "--host", "0", "--delay", "160"}, script("online_host"));
    const std::string port = portOf(*host);
    ASSERT_FALSE(port.empty()) << host->err();
    auto bad = relay("127.0.0.1:" + port, badNetwork);
    const std::string relayPort = bad->awaitLine("listening on ([0-9]+)", true);
    ASSERT_FALSE(relayPort.empty()) << bad->err();
    auto guest = runner("guest", {"--join", "127.0.0.1:" + relayPort}, script("online_guest"));
    playTheMatch(*host, *guest);

    auto straight = runner("straight", {"--clock", "43200", "--host", "0", "--delay", "160"}, script("online_host"));
    const std::string straightPort = portOf(*straight);
    auto partner = runner("partner", {"--join", "127.0.0.1:" + straightPort}, script("online_guest"));
    EXPECT_EQ(straight->wait(), 0) << straight->err();
    EXPECT_EQ(partner->wait(), 0) << partner->err();
    EXPECT_EQ(straight->out(), host->out());
    for (const char* name : {"round1", "round2", "round3", "last"})
        EXPECT_EQ(state("straight", name), state("host", name)) << name;
}

// The other side of a handshake, played by the test: a game of version 0.9.0.
net::Handshake::State olderGame(net::NetLink& link, std::string& failure) {
    net::HandshakeSettings older;
    older.gameVersion = "0.9.0";
    older.peerName = "the runner";
    net::Handshake handshake(link, older);
    net::Handshake::State state = net::Handshake::State::Waiting;
    for (int i = 0; i < 1000 && state == net::Handshake::State::Waiting; ++i) state = handshake.step(10);
    failure = handshake.failure();
    return state;
}

TEST_F(OnlineTest, VersionsThatDifferEndWithOneLineOnBothSides) {
    const std::string ours = gameVersion();
    const std::string theirsSaid = "the other player's game is version 0.9.0 (protocol 1) and this one " + ours +
                                   " (protocol 1): both players need the same version";
    const std::string oursSaid = "the other player's game is version " + ours +
                                 " (protocol 1) and this one 0.9.0 (protocol 1): both players need the same version";
    {
        auto host = runner("host", {"--host", "0"}, script("online_host"));
        const std::string port = portOf(*host);
        ASSERT_FALSE(port.empty()) << host->err();
        std::string error, failure;
        auto link = net::NetLink::join(net::PeerAddress{"127.0.0.1", static_cast<std::uint16_t>(std::stoi(port))}, error);
        ASSERT_TRUE(link) << error;
        EXPECT_EQ(olderGame(*link, failure), net::Handshake::State::Failed);
        EXPECT_EQ(failure, oursSaid);
        EXPECT_EQ(host->wait(), 4);
        EXPECT_NE(host->err().find("spronglehopper-headless: " + theirsSaid + "\n"), std::string::npos) << host->err();
        EXPECT_EQ(host->out(), "");
    }
    {
        std::string error, failure;
        auto link = net::NetLink::listen(0, error);
        ASSERT_TRUE(link) << error;
        auto guest = runner("guest", {"--join", "127.0.0.1:" + std::to_string(link->localPort())}, script("online_guest"));
        EXPECT_EQ(olderGame(*link, failure), net::Handshake::State::Failed);
        EXPECT_EQ(failure, oursSaid);
        EXPECT_EQ(guest->wait(), 4);
        EXPECT_NE(guest->err().find("spronglehopper-headless: " + theirsSaid + "\n"), std::string::npos) << guest->err();
    }
}

TEST_F(OnlineTest, APlayerWhoLeavesEndsTheOtherGameAtOnce) {
    auto host = runner("host", {"--host", "0"}, write("host.txt", "until ended 60000\n"));
    const std::string port = portOf(*host);
    ASSERT_FALSE(port.empty()) << host->err();
    // The guest's script is over at the title: its player has gone.
    auto guest = runner("guest", {"--join", "127.0.0.1:" + port}, write("guest.txt", "until showTitle 3000\n"));
    EXPECT_EQ(guest->wait(), 0) << guest->err();
    EXPECT_EQ(guest->out().rfind("stopped ", 0), 0u) << guest->out();
    EXPECT_EQ(host->wait(), 0) << host->err();
    EXPECT_EQ(host->out().rfind("ended 0 ", 0), 0u) << host->out();
    EXPECT_NE(host->err().find("spronglehopper-headless: the other player left\n"), std::string::npos) << host->err();
}

TEST_F(OnlineTest, ANetworkThatGoesSilentMidRoundEndsBothGamesWithOneLine) {
    const std::string intoTheRound = std::string(IntoAMatch) + "until pass 300 5000\nstate midround\nuntil ended 60000\n";
    auto host = runner("host", {"--host", "0"}, write("host.txt", intoTheRound));
    const std::string port = portOf(*host);
    ASSERT_FALSE(port.empty()) << host->err();
    auto link = relay("127.0.0.1:" + port, {"--drop", "0", "--reorder", "0", "--delay-min", "0", "--delay-max", "0"});
    const std::string relayPort = link->awaitLine("listening on ([0-9]+)", true);
    auto guest = runner("guest", {"--join", "127.0.0.1:" + relayPort}, write("guest.txt", "until ended 60000\n"));
    // Mid-round, the network between them stops: nothing more gets through.
    ASSERT_TRUE(pollUntil([&] { return fs::exists(dir / "host" / "midround.json"); }, 10s)) << host->err();
    link->signal(SIGSTOP);
    for (Background* side : {host.get(), guest.get()}) {
        EXPECT_EQ(side->wait(30s), 0) << side->err();
        EXPECT_EQ(side->out().rfind("ended 0 ", 0), 0u) << side->out();
        EXPECT_NE(side->err().find("spronglehopper-headless: the other player left\n"), std::string::npos) << side->err();
    }
    EXPECT_EQ(state("host", "midround")["screen"], "runMainLoopPass");
}

}  // namespace
}  // namespace shootz::testing
