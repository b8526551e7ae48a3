/*
 * Runs a browser sign-in from the check of the arguments to the final answer. run_social_login
 * validates the provider, opens the listener, starts the browser and hands the listener to a
 * detached thread. There wait_for_callback accepts connections one after another, and
 * answer_connection decides whether one carries the expected state; outcome_of turns its
 * parameters into the result. Failures before the thread starts reach `done` on the caller's
 * thread, later results on the waiting thread, so `done` must cope with both.
 */
#include "commands/social_login/social_login.hpp"

#include <array>
#include <thread>
#include <utility>

#include "commands/social_login/callback_query.hpp"
#include "commands/social_login/loopback_listener.hpp"
#include "commands/social_login/reply_page.hpp"
#include "http/utf8_lossy.hpp"

namespace tuvo::commands::social {
namespace {

using Clock = std::chrono::steady_clock;
using Parameters = std::map<std::string, std::string>;

// Compares without stopping at the first difference, so the time taken says
// nothing about how much of a guess was right.
bool same_secret(std::string_view a, std::string_view b) {
  // Leaving early here reveals only the length, which is no secret: random_state gives 64 digits
  // each time.
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Any differing bit stays set in diff, so it is zero at the end only if all bytes matched.
    diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return diff == 0;
}

http::Result<nlohmann::ordered_json> outcome_of(const Parameters& parameters) {
  // An error takes precedence, even when an id_token came along with it.
  if (const auto error = parameters.find("error"); error != parameters.end()) {
    return http::Failure{error->second};
  }
  const auto token = parameters.find("id_token");
  if (token == parameters.end() || token->second.empty()) {
    return http::Failure{"no token returned"};
  }
  nlohmann::ordered_json result;
  result["id_token"] = token->second;
  const auto name = parameters.find("name");
  // A missing and an empty name both become null, so the key is present in every successful
  // answer.
  result["name"] = (name != parameters.end() && !name->second.empty())
                       ? nlohmann::ordered_json(name->second)
                       : nlohmann::ordered_json(nullptr);
  return result;
}

// The callback's parameters once a connection brings the right one; every
// other request gets the "Completing sign-in…" page and the wait goes on.
std::optional<Parameters> answer_connection(const Socket& connection, const std::string& state,
                                            const SocialLoginOptions& options) {
  const auto line = read_first_line(connection, options.read_limit, options.max_request_line);
  if (!line || !http::is_valid_utf8(*line)) return std::nullopt;  // dropped without a word
  const std::string_view target = request_target(*line);
  // A cheap look at the undecoded target that sorts out unrelated requests; the state check below
  // decides whether the callback counts.
  const bool callback = target.find("id_token=") != std::string_view::npos ||
                        target.find("error=") != std::string_view::npos;
  if (callback) {
    auto parameters = callback_parameters(target);
    const auto echoed = parameters.find("state");
    // A missing or wrong state does not end the sign-in: the request gets the waiting page and the
    // real callback can still arrive.
    if (echoed != parameters.end() && same_secret(echoed->second, state)) {
      send_all(connection, reply_page(kSignedInHeading));
      return parameters;
    }
  }
  send_all(connection, reply_page(kCompletingHeading));
  return std::nullopt;
}

http::Result<nlohmann::ordered_json> wait_for_callback(LoopbackListener& listener,
                                                       const std::string& state,
                                                       const SocialLoginOptions& options) {
  // The steady clock keeps the time limit unaffected by changes to the system time.
  const auto deadline = Clock::now() + options.time_limit;
  for (;;) {
    const auto now = Clock::now();
    if (now >= deadline) return http::Failure{"timed out waiting for sign-in"};
    // The cast rounds down, so one millisecond is added below: with 40.7 ms left the wait is 41
    // ms, and with 0.4 ms left it is 1 ms instead of a busy loop of zero waits.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    auto accepted = listener.accept_within(
        std::min(options.poll_interval, left + std::chrono::milliseconds{1}));
    if (!accepted.ok()) return http::Failure{accepted.error()};
    if (!accepted.value()) continue;
    Socket connection = std::move(*accepted.value());
    auto parameters = answer_connection(connection, state, options);
    if (!parameters) continue;
    // Both sockets are closed before the result is built, so the port no longer accepts
    // connections when the caller hears of it.
    connection.close();
    listener.close();
    return outcome_of(*parameters);
  }
}

}  // namespace

std::string random_state(const RandomBytes& random_bytes) {
  std::array<std::byte, 32> bytes{};
  random_bytes(bytes);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 * bytes.size());
  for (const std::byte b : bytes) {
    const auto value = std::to_integer<unsigned>(b);
    // The high half of the byte comes first: 0xA7 gives "a", then "7". Hex digits need no escaping
    // in the address and come through decode_component unchanged.
    out += kHex[value >> 4U];
    out += kHex[value & 0xFU];
  }
  return out;
}

std::string handoff_address(const std::string& service_origin, const std::string& provider,
                            int port, const std::string& state) {
  // Trailing slashes are removed so that exactly one stands before "desktop-auth".
  std::string origin = service_origin;
  while (!origin.empty() && origin.back() == '/') origin.pop_back();
  // Nothing is percent-encoded here, so provider and state must already be fit for a query;
  // run_social_login passes one of two fixed names and hex digits.
  return origin + "/desktop-auth?provider=" + provider + "&port=" + std::to_string(port) +
         "&state=" + state;
}

void run_social_login(const nlohmann::json& args, const SocialLoginOptions& options,
                      SocialLoginDone done) {
  const auto provider_arg = args.is_object() ? args.find("provider") : args.end();
  // Arguments that are not an object, such as an array, get the same answer as an object without
  // the key.
  if (!args.is_object() || provider_arg == args.end()) {
    done(http::Failure{
        "invalid args `provider` for command `social_login`: command social_login missing "
        "required key provider"});
    return;
  }
  if (!provider_arg->is_string()) {
    done(http::Failure{"invalid args `provider` for command `social_login`: expected a string"});
    return;
  }
  const std::string provider = provider_arg->get<std::string>();
  if (provider != "google" && provider != "apple") {
    done(http::Failure{"unsupported provider"});
    return;
  }
  // The listener has to be open before the browser starts: the address needs its port, and a quick
  // callback can then queue until the thread accepts it.
  auto opened = LoopbackListener::open();
  if (!opened.ok()) {
    done(http::Failure{opened.error()});
    return;
  }
  std::string state = random_state(options.random_bytes);
  const auto address =
      handoff_address(options.service_origin, provider, opened.value().port(), state);
  // A returned text means the browser did not start; leaving here destroys `opened`, which closes
  // the listener.
  if (auto failure = options.open_browser(address)) {
    done(http::Failure{*failure});
    return;
  }
  // The wait blocks, so it gets a thread of its own; the listener and
  // everything else it needs move there with it.
  std::thread([listener = std::move(opened.value()), state = std::move(state), options,
               done = std::move(done)]() mutable {
    // The lambda works on its own copy of options, because this detached thread can outlive the
    // caller's object.
    auto result = wait_for_callback(listener, state, options);
    // Needed for timeouts and accept errors, where the listener is still open; after a callback it
    // is already closed and this does nothing.
    listener.close();
    done(std::move(result));
  }).detach();
}

}  // namespace tuvo::commands::social
