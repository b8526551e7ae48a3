// A pass-through HTTP proxy in front of the service that can hold chosen requests until told to
// let them go (to see what a window shows while an upload is on its way), and that records the
// requests it forwarded with their headers (to see what a window sent, or did not send).
import http from "node:http";

/** Starts the proxy on an ephemeral loopback port. Answers { origin, seen, hold, stop }. */
export async function startHoldingProxy({ target }) {
  const upstream = new URL(target);
  const agent = new http.Agent({ keepAlive: true });
  const seen = [];
  const holds = [];

  const server = http.createServer(async (req, res) => {
    seen.push({ method: req.method, url: req.url, headers: { ...req.headers } });
    const hold = holds.find((h) => h.matches(req));
    if (hold) {
      hold.caught();
      await hold.released;
    }
    const forward = http.request(
      {
        host: upstream.hostname,
        port: upstream.port,
        method: req.method,
        path: req.url,
        headers: req.headers,
        agent,
      },
      (answer) => {
        res.writeHead(answer.statusCode ?? 502, answer.headers);
        answer.pipe(res);
      },
    );
    forward.on("error", () => res.destroy());
    req.pipe(forward);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();

  return {
    origin: `http://127.0.0.1:${port}`,
    /** Every request forwarded so far: { method, url, headers }. */
    seen,
    /**
     * Holds requests that match until the returned `release` runs; `caught` resolves when the
     * first one has arrived.
     */
    hold(matches) {
      let release;
      let caught;
      const released = new Promise((resolve) => (release = resolve));
      const arrived = new Promise((resolve) => (caught = resolve));
      const entry = { matches, released, caught };
      holds.push(entry);
      return {
        caught: arrived,
        release() {
          holds.splice(holds.indexOf(entry), 1);
          release();
        },
      };
    },
    async stop() {
      agent.destroy();
      server.closeAllConnections?.();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}
