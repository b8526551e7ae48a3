#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tuvo::http {

// One event of a server-sent-events stream.
struct ServerEvent {
  std::string type;  // "message" unless the stream named it
  std::string data;
  std::string last_event_id;
  bool operator==(const ServerEvent&) const = default;
};

// Reads a text/event-stream body as it arrives, in pieces cut anywhere, by
// the HTML standard's rules: lines end with CRLF, LF or CR; ":" starts a
// comment (the service's keep-alive lines); "event", "data" and "id" fields
// build the event a blank line dispatches; an event without data is dropped.
// A line or an event longer than kMaxEventBytes is dropped whole, so a
// misbehaving peer cannot grow the buffers without bound.
class EventStreamParser {
 public:
  static constexpr std::size_t kMaxEventBytes = 1 << 20;
  using Sink = std::function<void(const ServerEvent&)>;

  // Reads `bytes`; calls `sink` for each event they complete, in order.
  void feed(std::string_view bytes, const Sink& sink);

 private:
  void end_line(const Sink& sink);
  void field(std::string_view name, std::string_view value);

  std::string line_;
  bool line_too_long_ = false;
  bool after_cr_ = false;
  bool at_start_ = true;
  std::string type_;
  std::string data_;
  bool data_too_long_ = false;
  std::string last_event_id_;
};

}  // namespace tuvo::http
