// The text/event-stream reader: line ends, fields, comments and the events a
// blank line dispatches, whatever the pieces the body arrives in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http/event_stream_parser.hpp"

namespace tuvo::http {
namespace {

// Feeds one parser with the body cut into pieces, so a line or event left open by one piece has to
// be carried over to the next. The last piece may be shorter, since substr stops at the end. A
// piece size of zero would loop forever.
std::vector<ServerEvent> parse_in_pieces(std::string_view body, std::size_t piece) {
  EventStreamParser parser;
  std::vector<ServerEvent> events;
  for (std::size_t at = 0; at < body.size(); at += piece) {
    parser.feed(body.substr(at, piece), [&](const ServerEvent& e) { events.push_back(e); });
  }
  return events;
}

// Each expected event lists its type, data and last id. The id carries over to later events,
// whereas the type falls back to "message" after each blank line: after "ping" with id 7 comes
// "message" with 7. A bare "data" line counts as an empty one, hence the trailing line feed in
// "one\ntwo\n".
TEST(EventStreamParser, ReadsTheStandardsExamplesWhateverThePieces) {
  struct Case {
    const char* name;
    std::string body;
    std::vector<ServerEvent> events;
  };
  const Case cases[] = {
      {"the service's stream",
       ": connected\n\ndata: {\"scope\":\"tasks\",\"origin\":\"c1\"}\n\n: keep-alive\n\n",
       {{"message", R"({"scope":"tasks","origin":"c1"})", ""}}},
      {"CRLF, CR and LF line ends",
       "data: a\r\n\r\ndata: b\r\rdata: c\n\n",
       {{"message", "a", ""}, {"message", "b", ""}, {"message", "c", ""}}},
      {"several data lines joined with LF",
       "data: one\ndata:two\ndata\n\n",
       {{"message", "one\ntwo\n", ""}}},
      {"a named event, an id kept for the next",
       "event: ping\nid: 7\ndata: x\n\ndata: y\n\n",
       {{"ping", "x", "7"}, {"message", "y", "7"}}},
      {"an event without data is dropped",
       "event: empty\n\nid: 3\n\ndata:\n\n",
       {{"message", "", "3"}}},
      {"only one space after the colon goes",
       "data:  two spaces\n\n",
       {{"message", " two spaces", ""}}},
      {"unknown fields and retry are ignored",
       "retry: 10\nfoo: bar\ndata: z\n\n",
       {{"message", "z", ""}}},
      {"a byte-order mark at the start",
       "\xEF\xBB\xBF"
       "data: bom\n\n",
       {{"message", "bom", ""}}},
      {"an unfinished event is not dispatched", "data: a\n\ndata: half", {{"message", "a", ""}}},
      {"UTF-8 stays as it came", "data: caf\xC3\xA9\n\n", {{"message", "caf\xC3\xA9", ""}}},
  };
  for (const auto& c : cases) {
    // The whole body, then small pieces. Single bytes part a CR from its LF, which must still
    // count as one line end, and cut through the byte-order mark and the two-byte letter.
    for (const std::size_t piece :
         {c.body.size(), std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
      EXPECT_EQ(parse_in_pieces(c.body, piece), c.events) << c.name << ", pieces of " << piece;
    }
  }
}

TEST(EventStreamParser, DropsAnEventTooLongToHoldAndGoesOn) {
  EventStreamParser parser;
  std::vector<ServerEvent> events;
  const auto sink = [&](const ServerEvent& e) { events.push_back(e); };
  const std::string huge(EventStreamParser::kMaxEventBytes + 10, 'x');
  parser.feed("data: " + huge + "\n\n", sink);
  // Lines each short enough, together too long.
  const std::string half(EventStreamParser::kMaxEventBytes / 2 + 10, 'y');
  // Each half fits alone, but together they exceed the limit by about 20 bytes, so the limit has
  // to count the event's data across lines.
  parser.feed("data: " + half + "\ndata: " + half + "\n\n", sink);
  // The same parser goes on: the blank line after a dropped event also ends the dropping.
  parser.feed("data: after\n\n", sink);
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].data, "after");
}

}  // namespace
}  // namespace tuvo::http
