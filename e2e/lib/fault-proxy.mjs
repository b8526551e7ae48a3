// A small HTTP proxy between the page and the service that misbehaves on purpose, for the
// outbox fault-injection run: on matching requests it answers 503 with an HTML page without
// forwarding (a gateway during a redeploy), or forwards the request and then drops the
// connection instead of answering (the change was applied, the answer was lost). Seeded, so a run
// repeats exactly. Listens on an ephemeral loopback port.

import http from "node:http";

const GATEWAY_PAGE = "<html><body><h1>503 Service Temporarily Unavailable</h1></body></html>";

/**
 * @param {object} options
 * @param {string} options.target        the service's origin, e.g. "http://127.0.0.1:41234"
 * @param {() => number} options.random  a seeded generator of floats in [0, 1)
 * @param {number} [options.unavailableRate] share of matching requests answered 503
 * @param {number} [options.lostAnswerRate]  share of matching requests whose answer is dropped
 * @param {(req: http.IncomingMessage) => boolean} [options.match] which requests may be faulted
 */
export async function startFaultProxy({
  target,
  random,
  unavailableRate = 0.08,
  lostAnswerRate = 0.04,
  match = (req) => req.method !== "GET" && /^\/api\/tasks(\/|$|\?)/.test(req.url ?? ""),
}) {
  const upstream = new URL(target);
  const stats = { requests: 0, unavailable: 0, lostAnswers: 0 };
  let faulty = true;
  const agent = new http.Agent({ keepAlive: true });

  const server = http.createServer((req, res) => {
    stats.requests += 1;
    const roll = faulty && match(req) ? random() : 1;
    if (roll < unavailableRate) {
      stats.unavailable += 1;
      req.resume();
      res.writeHead(503, { "content-type": "text/html", "content-length": GATEWAY_PAGE.length });
      res.end(GATEWAY_PAGE);
      return;
    }
    const loseAnswer = roll < unavailableRate + lostAnswerRate;
    const forward = http.request(
      {
        host: upstream.hostname,
        port: upstream.port,
        method: req.method,
        path: req.url,
        // The Host the browser addressed, as a proxy that preserves it sends it: the service
        // accepts a write whose Origin is the address the request was sent to.
        headers: req.headers,
        agent,
      },
      (answer) => {
        if (loseAnswer) {
          stats.lostAnswers += 1;
          answer.resume();
          answer.on("end", () => res.socket?.destroy());
          return;
        }
        res.writeHead(answer.statusCode ?? 502, answer.headers);
        answer.pipe(res);
      },
    );
    forward.on("error", () => res.socket?.destroy());
    req.pipe(forward);
  });

  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  return {
    origin: `http://127.0.0.1:${port}`,
    stats,
    /** Turns fault injection on or off (the final catch-up runs without faults). */
    setFaulty(on) {
      faulty = on;
    },
    async close() {
      server.closeAllConnections?.();
      await new Promise((resolve) => server.close(resolve));
      agent.destroy();
    },
  };
}

/** mulberry32: a seeded generator of floats in [0, 1). */
export function seededRandom(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
