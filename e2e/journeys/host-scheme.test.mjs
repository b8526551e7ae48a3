// The local scheme and the command bridge of the real host, seen from the page.
import { after, before, describe, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { CLIENT_DIST, launchHost } from "../lib/host.mjs";

const INDEX_HTML = readFileSync(join(CLIENT_DIST, "index.html"), "utf8");

// The largest script module of the interface build, as "/assets/<name>.js".
function largestScript() {
  const dir = join(CLIENT_DIST, "assets");
  const scripts = readdirSync(dir)
    .filter((name) => name.endsWith(".js"))
    .map((name) => ({ name, size: statSync(join(dir, name)).size }))
    .sort((a, b) => b.size - a.size);
  assert.ok(scripts.length > 0, "the interface build has script assets");
  return `/assets/${scripts[0].name}`;
}

// Fetches `url` from the page: status, content type and the body as base64.
const FETCH_SCRIPT = `
  const [url, done] = arguments;
  fetch(url)
    .then(async (response) => {
      const bytes = new Uint8Array(await response.arrayBuffer());
      let binary = "";
      for (let i = 0; i < bytes.length; i += 0x8000) {
        binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      done({ status: response.status, type: response.headers.get("content-type"),
             body: btoa(binary) });
    })
    .catch((error) => done({ error: String(error) }));`;

const INVOKE_SCRIPT = `
  const [command, args, done] = arguments;
  window.__TUVO_HOST__.invoke(command, args).then(
    (value) => done({ resolved: true, value }),
    (error) => done({ resolved: false, error, type: typeof error }));`;

describe("local scheme", () => {
  let host;

  before(async () => {
    host = await launchHost();
  });
  after(async () => {
    await host?.stop();
  });

  async function fetchFromPage(url) {
    const result = await host.session.executeAsyncScript(FETCH_SCRIPT, [url]);
    assert.equal(result.error, undefined, `fetch ${url}: ${result.error}`);
    return { ...result, body: Buffer.from(result.body, "base64") };
  }

  for (const url of ["tuvo://localhost/", "tuvo://localhost", "tuvo://localhost/lists/abc"]) {
    test(`navigating to ${JSON.stringify(url)} shows the interface's document`, async () => {
      await host.session.navigate(url);
      await host.waitForInterface();
      const served = await fetchFromPage(url);
      assert.equal(served.status, 200);
      assert.match(served.type, /^text\/html/);
      assert.equal(served.body.toString("utf8"), INDEX_HTML);
      const contentType = await host.session.executeScript("return document.contentType");
      assert.equal(contentType, "text/html");
    });
  }

  test("serves a script asset byte for byte with a JavaScript content type", async () => {
    const path = largestScript();
    const expected = readFileSync(join(CLIENT_DIST, path));
    const served = await fetchFromPage(`tuvo://localhost${path}`);
    assert.equal(served.status, 200);
    assert.match(served.type, /^text\/javascript/);
    assert.equal(served.body.length, expected.length);
    assert.ok(served.body.equals(expected), "bytes differ from client/dist");
  });

  test("decodes percent-escapes before looking the asset up", async () => {
    const path = largestScript();
    const escaped = path
      .replace("/assets/", "/%61ssets/")
      .replace(/-/g, "%2D")
      .replace(/\.js$/, "%2Ejs");
    assert.notEqual(escaped, path);
    const plain = await fetchFromPage(`tuvo://localhost${path}`);
    const decoded = await fetchFromPage(`tuvo://localhost${escaped}`);
    assert.equal(decoded.status, 200);
    assert.match(decoded.type, /^text\/javascript/);
    assert.ok(decoded.body.equals(plain.body), `${escaped} did not find ${path}`);
  });

  test("invoking a command the host does not have rejects with a string", async () => {
    await host.session.navigate("tuvo://localhost/index.html");
    await host.waitForInterface();
    const outcome = await host.session.executeAsyncScript(INVOKE_SCRIPT, ["no_such_command", {}]);
    assert.equal(outcome.resolved, false);
    assert.equal(outcome.type, "string");
    assert.match(outcome.error, /no_such_command/);
  });

  test("pages outside the local origin get no bridge and cannot post commands", async () => {
    await host.session.navigate("about:blank");
    const outcome = await host.session.executeAsyncScript(
      `const done = arguments[0];
       const handler = window.webkit.messageHandlers.tuvo;
       handler.postMessage(JSON.stringify({ command: "api_request", args: {} })).then(
         (value) => done({ global: typeof window.__TUVO_HOST__, resolved: true, value }),
         (error) => done({ global: typeof window.__TUVO_HOST__, resolved: false,
                           error: String(error) }));`,
    );
    assert.equal(outcome.global, "undefined");
    const reply = outcome.resolved ? JSON.parse(outcome.value) : { ok: false };
    assert.equal(reply.ok, false, JSON.stringify(outcome));
    assert.match(reply.error ?? outcome.error, /built-in interface/);
  });
});
