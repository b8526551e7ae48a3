// A tiny static server for the built interface (client/dist), for the design journeys and pictures
// that need no service: files by path, index.html for any other path, never outside the folder.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

export const DIST = resolve(fileURLToPath(new URL("../../client/dist", import.meta.url)));

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".woff2": "font/woff2",
  ".m4a": "audio/mp4",
  ".mp3": "audio/mpeg",
  ".map": "application/json",
};

async function body(path) {
  try {
    return await readFile(path);
  } catch {
    return null;
  }
}

/** Starts the server on an ephemeral port; resolves { origin, close }. */
export async function serveDist() {
  const server = createServer(async (req, res) => {
    const url = new URL(req.url ?? "/", "http://localhost");
    const wanted = resolve(DIST, "." + decodeURIComponent(url.pathname));
    const inside = wanted === DIST || wanted.startsWith(DIST + sep);
    let file = inside ? await body(wanted) : null;
    let type = TYPES[extname(wanted)] ?? "application/octet-stream";
    if (!file) {
      file = await body(join(DIST, "index.html"));
      type = TYPES[".html"];
    }
    res.writeHead(file ? 200 : 404, { "content-type": type });
    res.end(file ?? "not built");
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  const { port } = server.address();
  return {
    origin: `http://127.0.0.1:${port}`,
    close: () => new Promise((done) => server.close(done)),
  };
}
