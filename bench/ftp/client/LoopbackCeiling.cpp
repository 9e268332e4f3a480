// ftp_loopback_ceiling FILE [SINK]: sends FILE once over a TCP connection on 127.0.0.1 to a
// reader that discards it (or writes it to SINK, as an FTP server storing an upload does), and
// prints the seconds it took. It is the fastest any FTP client can move those bytes over
// loopback: one read from the file and one send per buffer, nothing else.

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

void Receive(int listener, const char* sinkPath) {
    const int connection = accept(listener, nullptr, nullptr);
    const int sink = sinkPath ? open(sinkPath, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
    std::vector<char> buffer(kBufferSize);
    for (ssize_t got; (got = recv(connection, buffer.data(), buffer.size(), 0)) > 0;) {
        if (sink >= 0 && write(sink, buffer.data(), size_t(got)) != got)
            break;
    }
    if (sink >= 0)
        close(sink);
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
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: ftp_loopback_ceiling FILE [SINK]\n");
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
    std::thread reader(Receive, listener, argc == 3 ? argv[2] : nullptr);
    const bool ok = SendFile(argv[1], ntohs(address.sin_port));
    reader.join();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    close(listener);
    if (!ok)
        return 1;
    std::printf("%.3f\n", took.count());
    return 0;
}
