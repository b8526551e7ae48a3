// A pass-through HTTP proxy in front of the service that keeps the bodies of the answers to chosen
// paths as the service sent them (the content coding undone: the entity itself), so a journey can
// compare a file the interface saved with the bytes it was given.
import http from "node:http";
import zlib from "node:zlib";

// The entity the answer carries: its body with the content coding undone.
function decoded(body, coding) {
  switch ((coding ?? "").trim().toLowerCase()) {
    case "br":
      return zlib.brotliDecompressSync(body);
    case "gzip":
      return zlib.gunzipSync(body);
    case "deflate":
      return zlib.inflateSync(body);
    default:
      return body;
  }
}

/** Starts the proxy on an ephemeral loopback port. Answers { origin, bodies, stop }. */
export async function startRecordingProxy({ target, record }) {
  const upstream = new URL(target);
  const agent = new http.Agent({ keepAlive: true });
  /** path (without the query) → every answer to it ({headers, body}), in order */
  const bodies = new Map();
  const server = http.createServer((req, res) => {
    const path = (req.url ?? "").split("?")[0];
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
        if (!record(path, req)) {
          answer.pipe(res);
          return;
        }
        const chunks = [];
        answer.on("data", (chunk) => {
          chunks.push(chunk);
          res.write(chunk);
        });
        answer.on("end", () => {
          if (!bodies.has(path)) bodies.set(path, []);
          const raw = Buffer.concat(chunks);
          bodies.get(path).push({
            headers: answer.headers,
            body: decoded(raw, answer.headers["content-encoding"]),
          });
          res.end();
        });
      },
    );
    forward.on("error", () => res.destroy());
    req.pipe(forward);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  return {
    origin: `http://127.0.0.1:${port}`,
    bodies,
    stop: () =>
      new Promise((resolve) => {
        agent.destroy();
        server.closeAllConnections?.();
        server.close(resolve);
      }),
  };
}
