// api_request in the real desktop host: the page calls the host command
// against a local HTTP server; a cookie from a response goes out on the next
// request, lands in tuvo-cookies.json (0600, in the data directory named by
// the application id) and is still sent after the host restarts.
import { after, before, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { existsSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { hostAvailable, launchHost } from "../lib/host.mjs";

const APPLICATION_ID = "app.tuvo.desktop";

const INVOKE = `
  const [args, done] = arguments;
  window.__TUVO_HOST__.invoke("api_request", args).then(
    (value) => done({ resolved: true, value }),
    (error) => done({ resolved: false, error: String(error) }));`;

/** A local HTTP server that records each request's Cookie header. */
async function startCookieServer() {
  const seen = [];
  const server = createServer((request, response) => {
    seen.push({
      path: request.url,
      cookie: request.headers.cookie ?? null,
      accept: request.headers.accept,
      userAgent: request.headers["user-agent"] ?? null,
      clientId: request.headers["x-client-id"] ?? null,
    });
    if (request.url === "/api/auth/login") {
      response.setHeader("Set-Cookie", [
        "tuvo_session=s-e2e; Path=/; HttpOnly; SameSite=Lax; Max-Age=2592000",
        "run_only=1; Path=/",
      ]);
    }
    if (request.url === "/api/redirect") {
      response.writeHead(302, {
        Location: "/api/auth/me",
        "Set-Cookie": "hop=1; Path=/",
      });
      response.end();
      return;
    }
    response.setHeader("Content-Type", "application/json");
    response.end(JSON.stringify({ path: request.url }));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  return { server, origin, seen };
}

const skip = hostAvailable()
  ? false
  : "the desktop host or WebKitWebDriver is not built";

let service;
let host;
before(async () => {
  if (skip) return;
  service = await startCookieServer();
  host = await launchHost({ serviceOrigin: service.origin });
});
after(async () => {
  await host?.stop();
  await new Promise((resolve) =>
    service ? service.server.close(resolve) : resolve(),
  );
});

/** The last request this journey sent (the interface makes its own requests meanwhile). */
const lastOurs = () => service.seen.filter((r) => r.clientId === "e2e").at(-1);

async function apiRequest(method, path, body = null) {
  const outcome = await host.session.executeAsyncScript(INVOKE, [
    {
      method,
      url: service.origin + path,
      headers: { "x-client-id": "e2e" },
      body,
    },
  ]);
  assert.equal(outcome.resolved, true, `api_request ${path}: ${outcome.error}`);
  return outcome.value;
}

test(
  "a cookie from a response is sent next, stored privately and kept across a restart",
  { skip },
  async () => {
    const jarFile = join(host.dataHome, APPLICATION_ID, "tuvo-cookies.json");
    // The interface's own start-up requests may already have saved the (empty) jar.
    assert.ok(
      !existsSync(jarFile) || !readFileSync(jarFile, "utf8").includes("tuvo_session"),
      "no session cookie before the sign-in",
    );

    const login = await apiRequest(
      "POST",
      "/api/auth/login",
      '{"email":"a@b.c"}',
    );
    assert.equal(login.status, 200);
    assert.deepEqual(JSON.parse(login.body), { path: "/api/auth/login" });
    assert.equal(login.headers["content-type"], "application/json");
    assert.equal(login.headers["content-length"], undefined);

    await apiRequest("GET", "/api/auth/me");
    const first = lastOurs();
    assert.equal(first.cookie, "tuvo_session=s-e2e; run_only=1");
    assert.equal(first.accept, "*/*");
    assert.equal(first.userAgent, null);

    assert.equal(statSync(jarFile).mode & 0o777, 0o600);
    assert.equal(
      statSync(join(host.dataHome, APPLICATION_ID)).mode & 0o777,
      0o700,
    );
    const lines = readFileSync(jarFile, "utf8")
      .split("\n")
      .filter(Boolean)
      .map((l) => JSON.parse(l));
    assert.equal(lines.length, 1, "only the cookie with an expiry is written");
    assert.deepEqual(Object.keys(lines[0]), [
      "raw_cookie",
      "path",
      "domain",
      "expires",
    ]);
    assert.equal(
      lines[0].raw_cookie,
      "tuvo_session=s-e2e; HttpOnly; SameSite=Lax; Path=/; Max-Age=2592000",
    );
    assert.deepEqual(lines[0].domain, { HostOnly: "127.0.0.1" });

    await host.restart();
    await apiRequest("GET", "/api/auth/me");
    assert.equal(lastOurs().cookie, "tuvo_session=s-e2e");

    // Redirects are followed by the host, and cookies set on the way go out on the next hop.
    const redirected = await apiRequest("GET", "/api/redirect");
    assert.equal(redirected.status, 200);
    assert.deepEqual(JSON.parse(redirected.body), { path: "/api/auth/me" });
    assert.equal(lastOurs().cookie, "tuvo_session=s-e2e; hop=1");
  },
);

test(
  "a request that cannot be sent is rejected with a message",
  { skip },
  async () => {
    const outcome = await host.session.executeAsyncScript(INVOKE, [
      {
        method: "BAD METHOD",
        url: service.origin + "/",
        headers: {},
        body: null,
      },
    ]);
    assert.deepEqual(outcome, {
      resolved: false,
      error: "invalid HTTP method",
    });
  },
);
