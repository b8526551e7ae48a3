#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "bridge/completion.hpp"
#include "commands/api_request/api_request.hpp"

namespace tuvo::commands::events {

// The page channel the stream's messages go out on.
inline constexpr std::string_view kChannel = "event_stream";

// Hands one message (JSON text) to the page's listeners of `channel`.
using PagePost = std::function<void(std::string channel, std::string message)>;

// The service's change-event stream, opened for the page by the host: with
// the shared client, so with the session cookie of its jar, which a stream
// the web view opened itself could not carry. One stream at a time (the
// page has one); opening another closes the first.
//
// Commands:
//   event_stream_open {stream, url} -> {stream}: `stream` is the page's name
//     for it, repeated in every message about it;
//   event_stream_close {stream} -> null.
// Messages on kChannel, in order:
//   {stream, type: "open", status}           the service's 2xx event stream began;
//   {stream, type: "message", event, data, id}  one event;
//   {stream, type: "closed", status, error?}  it ended or could not be opened
//     (status 0 when no answer came; the page decides when to try again).
// Nothing is sent about a stream after it was closed or replaced.
class EventStreams {
 public:
  EventStreams(std::shared_ptr<api::LazyTransport> client, PagePost post);
  ~EventStreams();
  EventStreams(const EventStreams&) = delete;
  EventStreams& operator=(const EventStreams&) = delete;
  EventStreams(EventStreams&&) = delete;
  EventStreams& operator=(EventStreams&&) = delete;

  void open(const nlohmann::json& args, const bridge::Completion& done);
  void close(const nlohmann::json& args, const bridge::Completion& done);

 private:
  struct Stream;
  void start(const std::shared_ptr<Stream>& stream, std::string url);
  void end(const std::shared_ptr<Stream>& stream);

  std::shared_ptr<api::LazyTransport> client_;
  PagePost post_;
  std::mutex mutex_;
  std::shared_ptr<Stream> current_;
};

}  // namespace tuvo::commands::events
