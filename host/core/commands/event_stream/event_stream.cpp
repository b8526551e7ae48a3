#include "commands/event_stream/event_stream.hpp"

#include <atomic>
#include <utility>

#include "http/event_stream_parser.hpp"
#include "http/message_rules.hpp"

namespace tuvo::commands::events {
namespace {

using nlohmann::ordered_json;

http::Result<std::string> string_arg(const nlohmann::json& args, const char* name,
                                     std::string_view command) {
  const auto problem = [&](std::string_view what) {
    return http::Failure{"invalid args `" + std::string(name) + "` for command `" +
                         std::string(command) + "`: " + std::string(what)};
  };
  if (!args.is_object()) return problem("expected an object of arguments");
  const auto found = args.find(name);
  if (found == args.end()) {
    return problem("command " + std::string(command) + " missing required key " + name);
  }
  if (!found->is_string() || found->get_ref<const std::string&>().empty()) {
    return problem("expected a non-empty string");
  }
  return found->get<std::string>();
}

std::string text(const ordered_json& message) {
  return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool is_event_stream(const http::Headers& headers) {
  const auto* type = http::find_header(headers, "content-type");
  return type != nullptr && http::lower_case(type->value).rfind("text/event-stream", 0) == 0;
}

}  // namespace

// One stream the page opened. `ended` is set once it was closed, replaced or
// reported closed, after which nothing more is posted about it.
struct EventStreams::Stream {
  std::string name;
  std::atomic<http::TransferId> transfer{0};
  http::EventStreamParser parser;  // the loop's thread only
  std::atomic<bool> ended{false};
};

namespace {

// Ends `stream`: nothing more is posted about it, and its transfer stops.
template <class Stream>
void end_stream(api::LazyTransport& client, Stream& stream) {
  if (stream.ended.exchange(true)) return;
  if (const auto id = stream.transfer.load(); id != 0) client.get().cancel(id);
}

}  // namespace

EventStreams::EventStreams(std::shared_ptr<api::LazyTransport> client, PagePost post)
    : client_(std::move(client)), post_(std::move(post)) {}

EventStreams::~EventStreams() {
  const std::lock_guard lock(mutex_);
  if (current_) current_->ended = true;
}

void EventStreams::open(const nlohmann::json& args, const bridge::Completion& done) {
  constexpr std::string_view kCommand = "event_stream_open";
  auto name = string_arg(args, "stream", kCommand);
  if (!name.ok()) {
    done.reject(name.error());
    return;
  }
  auto url = string_arg(args, "url", kCommand);
  if (!url.ok()) {
    done.reject(url.error());
    return;
  }
  auto stream = std::make_shared<Stream>();
  stream->name = name.value();
  std::shared_ptr<Stream> previous;
  {
    const std::lock_guard lock(mutex_);
    previous = std::exchange(current_, stream);
  }
  if (previous) end(previous);
  ordered_json answer;
  answer["stream"] = stream->name;
  done.resolve(std::move(answer));
  start(stream, std::move(url.value()));
}

void EventStreams::close(const nlohmann::json& args, const bridge::Completion& done) {
  auto name = string_arg(args, "stream", "event_stream_close");
  if (!name.ok()) {
    done.reject(name.error());
    return;
  }
  std::shared_ptr<Stream> closing;
  {
    const std::lock_guard lock(mutex_);
    if (current_ && current_->name == name.value()) closing = std::exchange(current_, nullptr);
  }
  if (closing) end(closing);
  done.resolve(nullptr);
}

void EventStreams::end(const std::shared_ptr<Stream>& stream) { end_stream(*client_, *stream); }

void EventStreams::start(const std::shared_ptr<Stream>& stream, std::string url) {
  http::Request request{"GET",
                        std::move(url),
                        {{"Accept", "text/event-stream"}, {"Cache-Control", "no-cache"}},
                        std::nullopt};
  const std::weak_ptr<Stream> weak = stream;
  const PagePost post = post_;
  const auto say = [post, weak](ordered_json message) {
    const auto alive = weak.lock();
    if (!alive || alive->ended) return;
    ordered_json full;
    full["stream"] = alive->name;
    full.update(message);
    post(std::string(kChannel), text(full));
  };

  http::StreamHandlers handlers;
  // The handlers live in the transport's transfer, so they hold the transport weakly: a strong
  // reference would keep it alive from inside itself and, dropped last when the transfer ends,
  // destroy it on its own loop thread.
  const std::weak_ptr<api::LazyTransport> weak_client = client_;
  handlers.on_head = [say, weak, weak_client](long status, const http::Headers& headers) {
    if (status < 200 || status >= 300) return;  // its body and end come with the done handler
    if (!is_event_stream(headers)) {
      const auto alive = weak.lock();
      const auto client = weak_client.lock();
      if (!alive || !client) return;
      say({{"type", "closed"}, {"status", status}, {"error", "not an event stream"}});
      end_stream(*client, *alive);
      return;
    }
    say({{"type", "open"}, {"status", status}});
  };
  handlers.on_piece = [say, weak](std::string_view piece) {
    const auto alive = weak.lock();
    if (!alive) return;
    alive->parser.feed(piece, [&](const http::ServerEvent& event) {
      say({{"type", "message"},
           {"event", event.type},
           {"data", event.data},
           {"id", event.last_event_id}});
    });
  };
  auto finished = [say, weak](http::Result<http::Response> result) {
    if (result.ok()) {
      say({{"type", "closed"}, {"status", result.value().status}});
    } else {
      say({{"type", "closed"}, {"status", 0}, {"error", result.error()}});
    }
    if (const auto alive = weak.lock()) alive->ended = true;
  };
  // The handle is set before anything can arrive on the loop; a close asked
  // for meanwhile cancels it once it is known.
  const http::TransferId id =
      client_->get().stream(std::move(request), std::move(handlers), std::move(finished));
  stream->transfer = id;
  if (stream->ended) client_->get().cancel(id);  // closed meanwhile
}

}  // namespace tuvo::commands::events
