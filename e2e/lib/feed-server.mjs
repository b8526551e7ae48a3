// A published calendar feed for journeys: a small HTTP server on 127.0.0.1 answering one iCalendar
// text (the service must run with --feeds-allow-loopback on to read it).
//
//   const feed = await startFeedServer(icsText);
//   feed.url   // "http://127.0.0.1:PORT/calendar.ics"
//   await feed.stop();
import { createServer } from "node:http";

export async function startFeedServer(text) {
  let body = text;
  let hits = 0;
  const server = createServer((request, response) => {
    hits += 1;
    response.writeHead(200, { "content-type": "text/calendar; charset=utf-8" });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/calendar.ics`,
    get hits() {
      return hits;
    },
    set(next) {
      body = next;
    },
    stop: () => new Promise((resolve) => server.close(() => resolve())),
  };
}
