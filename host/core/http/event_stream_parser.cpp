/*
 * Turns bytes into lines, lines into fields and fields into events. feed() gathers line_ and calls
 * end_line() at a line end, which passes fields to field() and, on a blank line, may call the
 * sink. Unfinished work stays in members between calls, so a piece may end in mid-line or
 * mid-character.
 */
#include "http/event_stream_parser.hpp"

namespace tuvo::http {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

void EventStreamParser::feed(std::string_view bytes, const Sink& sink) {
  for (const char c : bytes) {
    // Remembered across calls, so a CRLF cut between two pieces still ends one line and does not
    // add a blank one.
    if (after_cr_) {
      after_cr_ = false;
      if (c == '\n') continue;  // the LF of a CRLF
    }
    if (c == '\r' || c == '\n') {
      after_cr_ = c == '\r';
      end_line(sink);
      continue;
    }
    if (line_.size() >= kMaxEventBytes) {
      line_too_long_ = true;
      continue;
    }
    line_ += c;
    if (at_start_ && line_.size() == kByteOrderMark.size()) {
      at_start_ = false;
      if (line_ == kByteOrderMark) line_.clear();
    }
  }
}

void EventStreamParser::end_line(const Sink& sink) {
  at_start_ = false;
  std::string line;
  line.swap(line_);
  if (line_too_long_) {
    line_too_long_ = false;
    data_too_long_ = true;  // the event it belonged to is incomplete
    return;
  }
  if (line.empty()) {
    const bool dispatch = !data_.empty() && !data_too_long_;
    std::string type;
    std::string data;
    // Type and data are reset even when nothing is dispatched; last_event_id_ stays and goes with
    // later events too.
    type.swap(type_);
    data.swap(data_);
    data_too_long_ = false;
    if (!dispatch) return;
    data.pop_back();  // the line end after the last data line
    sink(ServerEvent{type.empty() ? "message" : std::move(type), std::move(data), last_event_id_});
    return;
  }
  if (line.front() == ':') return;
  const std::string_view text(line);
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) {
    field(text, {});
    return;
  }
  std::string_view value = text.substr(colon + 1);
  if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  field(text.substr(0, colon), value);
}

void EventStreamParser::field(std::string_view name, std::string_view value) {
  if (name == "event") {
    type_ = value;
  } else if (name == "data") {
    if (data_.size() + value.size() + 1 > kMaxEventBytes) {
      data_too_long_ = true;
      return;
    }
    data_.append(value);
    // "data: a" then "data: b" builds "a\nb\n", sent as "a\nb". An empty data line still adds its
    // line end, so the event is dispatched with empty data.
    data_ += '\n';
  } else if (name == "id") {
    if (value.find('\0') == std::string_view::npos) last_event_id_ = value;
  }
  // "retry" and unknown fields: the caller decides when to reconnect.
}

}  // namespace tuvo::http
