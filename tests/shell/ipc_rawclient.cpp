// Speaks the IPC frame by hand over a plain Unix socket, without Qt.
// ipc_rawclient <socket path> <message text> [--uid N] [--half] [--wait ms]
// Prints the reply text and exits 0; 2 cannot connect, 3 closed without a reply, 4 no reply in time.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Most significant byte first, whatever the order of the machine: 9 in 4 bytes becomes 00 00 00
// 09.
void putBigEndian(std::string &out, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(char((value >> (8 * i)) & 0xff));
}

// The caller must make sure that at + bytes lies within the string. The cast to uint8_t keeps
// bytes from 0x80 up from being sign-extended into the value.
uint64_t getBigEndian(const std::string &in, size_t at, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | uint8_t(in[at + i]);
    return value;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <socket path> <text> [--uid N] [--half] [--wait ms]\n", argv[0]);
        return 1;
    }
    const std::string path = argv[1];
    const std::string text = argv[2];
    bool half = false;
    int waitMs = 5000;
    for (int i = 3; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--half"))
            half = true;
        else if (!std::strcmp(argv[i], "--wait") && i + 1 < argc)
            waitMs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--uid") && i + 1 < argc) {
            const uid_t uid = uid_t(std::atoi(argv[++i]));
            // The group has to change first, since a process that has given up root may no longer
            // set it. Both happen before connect(), so the server sees the new user as its peer.
            if (setgid(uid) != 0 || setuid(uid) != 0) {
                std::perror("setuid");
                return 1;
            }
        }
    }

    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // One byte less than the field is copied into a zeroed address, so the path stays terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        std::perror("connect");
        return 2;
    }

    std::string frame;
    // The first number counts everything after itself, the second only the text: "hello" gives 9,
    // then 5, then the text, 17 bytes in all.
    putBigEndian(frame, 4 + text.size(), 8);
    putBigEndian(frame, text.size(), 4);
    frame += text;
    // Half of those 17 bytes is 8, the count alone, which leaves the server waiting for the rest.
    const size_t length = half ? frame.size() / 2 : frame.size();
    // the server may already have closed a refused connection
    if (send(fd, frame.data(), length, MSG_NOSIGNAL) != ssize_t(length))
        return errno == EPIPE || errno == ECONNRESET ? 3 : 2;

    std::string reply;
    for (;;) {
        // The reply has the same form, with its text length at offset 8. The test for 12 bytes
        // comes first so that the length is not read before it has arrived.
        if (reply.size() >= 12 && reply.size() >= 12 + getBigEndian(reply, 8, 4))
            break;
        pollfd p { fd, POLLIN, 0 };
        // The limit applies to each wait for more bytes, not to the reply as a whole.
        const int ready = poll(&p, 1, waitMs);
        if (ready == 0)
            return 4;
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 3;
        reply.append(buffer, size_t(n));
    }
    const uint64_t count = getBigEndian(reply, 0, 8);
    const uint64_t textLength = getBigEndian(reply, 8, 4);
    // Exit code 5 marks a complete reply whose two lengths contradict each other.
    if (count != 4 + textLength)
        return 5;
    std::fwrite(reply.data() + 12, 1, textLength, stdout);
    close(fd);
    return 0;
}
