// A loopback HTTP proxy in front of the service that forwards every request, except that it can
// hold matching ones back until the journey releases them: the journey sees what the interface
// shows while its change is still on its way (the desktop host's transport cannot be intercepted
// from the page).

import http from "node:http";

/**
 * @param {object} options
 * @param {string} options.target the service's origin, e.g. "http://127.0.0.1:41234"
 */
export async function startHoldProxy({ target }) {
  const upstream = new URL(target);
  const agent = new http.Agent({ keepAlive: true });
  const holds = [];

  const forward = (req, res, done = () => {}) => {
    res.on("finish", done);
    res.on("close", done);
    const out = http.request(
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
    out.on("error", () => res.socket?.destroy());
    req.pipe(out);
  };

  const server = http.createServer((req, res) => {
    const hold = holds.find((h) => !h.released && h.match(req.method, req.url ?? ""));
    if (!hold) {
      forward(req, res);
      return;
    }
    hold.arrived({ method: req.method, url: req.url });
    // The body waits in the socket; it is forwarded once the hold is released.
    req.pause();
    hold.gate.then(() => {
      req.resume();
      forward(req, res, hold.answered);
    });
  });

  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  return {
    origin: `http://127.0.0.1:${port}`,
    /**
     * Holds requests for which `match(method, url)` is true. `held` resolves with the first one;
     * `release()` lets them all through, and later ones pass; `answered` resolves once the first
     * held one has had its answer.
     */
    hold(match) {
      let open;
      let arrived;
      let answered;
      const hold = {
        match,
        released: false,
        gate: new Promise((resolve) => (open = resolve)),
        held: new Promise((resolve) => (arrived = resolve)),
        done: new Promise((resolve) => (answered = resolve)),
      };
      hold.arrived = arrived;
      hold.answered = answered;
      holds.push(hold);
      return {
        held: hold.held,
        answered: hold.done,
        release() {
          hold.released = true;
          open();
        },
      };
    },
    async close() {
      for (const hold of holds) hold.released = true;
      server.closeAllConnections?.();
      await new Promise((resolve) => server.close(resolve));
      agent.destroy();
    },
  };
}
