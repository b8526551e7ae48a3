// The service as the journeys use it: started from the build, serving the interface, an account
// made through the API, the session surviving a restart, e-mailed links readable.
import assert from "node:assert/strict";
import { after, before, test } from "../lib/journey.mjs";

import { registerUser, startService } from "../lib/service.mjs";

let service;

before(async () => {
  service = await startService();
});

after(async () => {
  const code = await service?.stop();
  assert.equal(code, 0, "the service stops cleanly");
});

test("health answers ok", async () => {
  const response = await fetch(`${service.origin}/api/health`);
  assert.equal(response.status, 200);
  assert.deepEqual(await response.json(), { ok: true });
});

test("register, then me answers the same user", async () => {
  const { user, cookie } = await registerUser(service.origin, "smoke@example.com");
  assert.equal(user.email, "smoke@example.com");
  assert.equal(user.hasPassword, true);
  const me = await fetch(`${service.origin}/api/auth/me`, { headers: { cookie } });
  assert.equal(me.status, 200);
  assert.equal((await me.json()).id, user.id);

  const anonymous = await fetch(`${service.origin}/api/auth/me`);
  assert.equal(anonymous.status, 401);
  assert.ok((await anonymous.json()).error.message);
});

test("the verification mail links to the interface", async () => {
  await registerUser(service.origin, "mail@example.com");
  const link = await service.latestLink("mail@example.com", "/verify-email");
  assert.ok(link, "a verification link was mailed");
  assert.match(link, /\/verify-email\?token=[A-Za-z0-9_-]{43}$/);
});

test("the interface is served with the single-page fallback", async () => {
  const root = await fetch(`${service.origin}/`);
  assert.equal(root.status, 200);
  assert.match(root.headers.get("content-type"), /^text\/html/);
  const index = await root.text();
  assert.match(index, /<div id="root">/);

  for (const route of [
    "/desktop-auth?provider=google&port=5123",
    "/settings",
    "/reset-password?token=x",
  ]) {
    const response = await fetch(`${service.origin}${route}`);
    assert.equal(response.status, 200, route);
    assert.equal(await response.text(), index, route);
  }

  const script = /src="(\/assets\/[^"]+\.js)"/.exec(index)?.[1];
  assert.ok(script, "index.html references a bundle");
  const bundle = await fetch(`${service.origin}${script}`);
  assert.equal(bundle.status, 200);
  assert.match(bundle.headers.get("content-type"), /^text\/javascript/);
  assert.match(bundle.headers.get("cache-control"), /immutable/);

  const missingApi = await fetch(`${service.origin}/api/not-a-route`);
  assert.equal(missingApi.status, 404);
  assert.equal((await missingApi.json()).error.code, "NOT_FOUND");
});

test("the session survives a restart", async () => {
  const { user, cookie } = await registerUser(service.origin, "restart@example.com");
  await service.restart();
  const me = await fetch(`${service.origin}/api/auth/me`, { headers: { cookie } });
  assert.equal(me.status, 200);
  assert.equal((await me.json()).id, user.id);
});
