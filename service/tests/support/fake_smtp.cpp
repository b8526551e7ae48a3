/*
 * Runs a small SMTP dialogue on a background thread so that a test can send mail and then look at
 * it. The constructor binds, listens and starts run(), which accepts one client at a time and
 * hands it to serve(). That collects the envelope and data into a ReceivedMail and appends it to
 * mails_ under mutex_, where wait_for() picks it up. The destructor joins the thread before
 * closing the listener, because run() still polls that socket.
 */
#include "support/fake_smtp.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace tuvo::test {

namespace {

void send_line(int fd, const std::string& line) {
  // Without MSG_NOSIGNAL, writing to a client that has hung up could raise SIGPIPE and end the
  // test process.
  const std::string text = line + "\r\n";
  (void)::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

// Reads one CRLF-terminated line (without it); false when the peer went away.
bool read_line(int fd, std::string& buffer, std::string& line) {
  for (;;) {
    // One recv() can bring several lines or half of one, so what is left over stays in the
    // caller's buffer for the next call.
    const auto end = buffer.find("\r\n");
    if (end != std::string::npos) {
      line = buffer.substr(0, end);
      buffer.erase(0, end + 2);
      return true;
    }
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) return false;
    char chunk[4096];
    const auto n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(n));
  }
}

std::string argument(const std::string& line) {
  const auto colon = line.find(':');
  return colon == std::string::npos ? "" : line.substr(colon + 1);
}

}  // namespace

FakeSmtp::FakeSmtp() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which getsockname() reports below.
  addr.sin_port = 0;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listener_, 8) != 0) {
    throw std::runtime_error("fake SMTP server cannot listen");
  }
  socklen_t len = sizeof addr;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { run(); });
}

FakeSmtp::~FakeSmtp() {
  stop_ = true;
  thread_.join();
  ::close(listener_);
}

void FakeSmtp::run() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    // The short timeout brings the loop back to stop_ even when no client connects.
    if (poll(&p, 1, 100) <= 0) continue;
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    serve(client);
    ::close(client);
  }
}

void FakeSmtp::serve(int client) {
  std::string buffer;
  std::string line;
  ReceivedMail mail;
  send_line(client, "220 fake.smtp ESMTP");
  while (read_line(client, buffer, line)) {
    const std::string verb = line.substr(0, 4);
    if (verb == "EHLO" || verb == "HELO") {
      send_line(client, "250 fake.smtp");
    } else if (verb == "MAIL") {
      mail = {};
      mail.from = argument(line);
      send_line(client, "250 OK");
    } else if (verb == "RCPT") {
      mail.to.push_back(argument(line));
      send_line(client, "250 OK");
    } else if (verb == "DATA") {
      send_line(client, "354 go ahead");
      while (read_line(client, buffer, line) && line != ".") {
        // Undoes dot-stuffing: a received "..x" is stored as ".x", while a lone "." has already
        // ended the loop.
        mail.data += (line.rfind("..", 0) == 0 ? line.substr(1) : line) + "\r\n";
      }
      send_line(client, "250 queued");
      {
        const std::lock_guard lock(mutex_);
        mails_.push_back(mail);
      }
      arrived_.notify_all();
    } else if (verb == "QUIT") {
      send_line(client, "221 bye");
      return;
    } else {
      send_line(client, "250 OK");
    }
  }
}

std::vector<ReceivedMail> FakeSmtp::wait_for(std::size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // After a timeout the caller gets fewer than `count` mails, not an error.
  arrived_.wait_for(lock, timeout, [&] { return mails_.size() >= count; });
  return mails_;
}

}  // namespace tuvo::test
