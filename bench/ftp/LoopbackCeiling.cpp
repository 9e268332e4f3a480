// ftp_loopback_ceiling FILE: sends FILE once over a TCP connection on 127.0.0.1 to a reader
// that discards it, and prints the seconds it took. It is the fastest any FTP client can move
// those bytes over loopback: one read from the file and one send per buffer, nothing else.

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kBufferSize = 1 << 20;

void Discard(int listener) {
    const int connection = accept(listener, nullptr, nullptr);
    std::vector<char> buffer(kBufferSize);
    while (recv(connection, buffer.data(), buffer.size(), 0) > 0) {
    }
    close(connection);
}

bool SendFile(const char* path, unsigned short port) {
    const int file = open(path, O_RDONLY);
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (file < 0 || connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return false;
    std::vector<char> buffer(kBufferSize);
    for (ssize_t got; (got = read(file, buffer.data(), buffer.size())) > 0;) {
        for (ssize_t sent = 0; sent < got;) {
            const ssize_t n = send(socket, buffer.data() + sent, size_t(got - sent), 0);
            if (n <= 0)
                return false;
            sent += n;
        }
    }
    close(socket);
    close(file);
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ftp_loopback_ceiling FILE\n");
        return 2;
    }
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 1;
    const auto start = std::chrono::steady_clock::now();
    std::thread reader(Discard, listener);
    const bool ok = SendFile(argv[1], ntohs(address.sin_port));
    reader.join();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    close(listener);
    if (!ok)
        return 1;
    std::printf("%.3f\n", took.count());
    return 0;
}
