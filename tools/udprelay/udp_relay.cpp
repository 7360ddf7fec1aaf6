// shootz-udp-relay: a bad network between two games, for the online tests.
// It stands between a guest and a host: datagrams the guest sends to it go
// on to the host, the host's answers back to the guest. On the way it drops
// some, holds every one for a while and lets some fall behind the next ones.
//
//   shootz-udp-relay --to HOST:PORT [--listen PORT] [--drop P] [--reorder P]
//                    [--delay-min MS] [--delay-max MS] [--seed N]
//
// It prints "listening on PORT" (the port the guest joins; 0 asks for a free
// one) and runs until killed. Defaults: drop 0.1, reorder 0.1, each
// datagram held 50 to 150 ms.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <queue>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Datagram {
    Clock::time_point due;
    std::uint64_t order;  // ties keep the order they came in
    bool towardsHost;
    std::vector<char> bytes;
    bool operator>(const Datagram& other) const { return due != other.due ? due > other.due : order > other.order; }
};

struct Settings {
    std::string host;
    int hostPort = 0;
    int listenPort = 0;
    double drop = 0.1, reorder = 0.1;
    int delayMinMs = 50, delayMaxMs = 150;
    unsigned seed = 1;
};

[[noreturn]] void usage() {
    std::fputs("usage: shootz-udp-relay --to HOST:PORT [--listen PORT] [--drop P] [--reorder P] "
               "[--delay-min MS] [--delay-max MS] [--seed N]\n", stderr);
    std::exit(2);
}

Settings parse(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (i + 1 >= argc) usage();
        std::string value = argv[++i];
        if (option == "--to") {
            std::size_t colon = value.rfind(':');
            if (colon == std::string::npos) usage();
            s.host = value.substr(0, colon);
            s.hostPort = std::atoi(value.c_str() + colon + 1);
        } else if (option == "--listen") {
            s.listenPort = std::atoi(value.c_str());
        } else if (option == "--drop") {
            s.drop = std::atof(value.c_str());
        } else if (option == "--reorder") {
            s.reorder = std::atof(value.c_str());
        } else if (option == "--delay-min") {
            s.delayMinMs = std::atoi(value.c_str());
        } else if (option == "--delay-max") {
            s.delayMaxMs = std::atoi(value.c_str());
        } else if (option == "--seed") {
            s.seed = static_cast<unsigned>(std::atoi(value.c_str()));
        } else {
            usage();
        }
    }
    if (s.host.empty() || s.hostPort <= 0 || s.delayMaxMs < s.delayMinMs) usage();
    return s;
}

int boundSocket(int port) {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::perror("shootz-udp-relay: bind");
        std::exit(1);
    }
    return fd;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s = parse(argc, argv);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(s.host.c_str(), std::to_string(s.hostPort).c_str(), &hints, &found) != 0 || !found) {
        std::fprintf(stderr, "shootz-udp-relay: no host %s\n", s.host.c_str());
        return 1;
    }
    sockaddr_in hostAddress = *reinterpret_cast<sockaddr_in*>(found->ai_addr);
    freeaddrinfo(found);

    int guestSide = boundSocket(s.listenPort);  // where the guest sends
    int hostSide = boundSocket(0);              // where the host answers
    sockaddr_in listening{};
    socklen_t length = sizeof listening;
    getsockname(guestSide, reinterpret_cast<sockaddr*>(&listening), &length);
    std::printf("listening on %d\n", ntohs(listening.sin_port));
    std::fflush(stdout);

    std::mt19937 random(s.seed);
    std::uniform_real_distribution<double> chance(0, 1);
    std::uniform_int_distribution<int> delay(s.delayMinMs, s.delayMaxMs);
    std::priority_queue<Datagram, std::vector<Datagram>, std::greater<>> held;
    Clock::time_point lastDue[2] = {Clock::now(), Clock::now()};  // per direction: order kept
    sockaddr_in guestAddress{};
    bool guestKnown = false;
    std::uint64_t order = 0;
    std::vector<char> buffer(65536);

    for (;;) {
        int timeoutMs = -1;
        if (!held.empty()) {
            auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(held.top().due - Clock::now()).count();
            timeoutMs = static_cast<int>(std::max<long long>(0, wait + 1));
        }
        pollfd fds[2] = {{guestSide, POLLIN, 0}, {hostSide, POLLIN, 0}};
        poll(fds, 2, timeoutMs);
        for (int side = 0; side < 2; ++side) {
            if (!(fds[side].revents & POLLIN)) continue;
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            ssize_t got = recvfrom(fds[side].fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (got < 0) continue;
            const bool towardsHost = side == 0;
            if (towardsHost) {
                guestAddress = from;
                guestKnown = true;
            }
            if (chance(random) < s.drop) continue;
            auto now = Clock::now();
            auto due = std::max(now + std::chrono::milliseconds(delay(random)), lastDue[towardsHost]);
            if (chance(random) < s.reorder) {
                // Falls behind whatever comes in the next 30 ms.
                due += std::chrono::milliseconds(30);
            } else {
                lastDue[towardsHost] = due;
            }
            held.push({due, order++, towardsHost, std::vector<char>(buffer.begin(), buffer.begin() + got)});
        }
        while (!held.empty() && held.top().due <= Clock::now()) {
            const Datagram& d = held.top();
            if (d.towardsHost)
                sendto(hostSide, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&hostAddress), sizeof hostAddress);
            else if (guestKnown)
                sendto(guestSide, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&guestAddress), sizeof guestAddress);
            held.pop();
        }
    }
}
