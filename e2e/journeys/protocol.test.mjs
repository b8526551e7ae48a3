// The interface's request layer against the real service, once in Chromium (the page is served by
// the service, calls are same-origin fetches) and once inside the real desktop host (calls go
// through the host command api_request to the absolute service origin). Both runs drive the
// protocol module through its test hook, window.__tuvoProtocol.
import { after, before, describe, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { launchChromium, saveScreenshot } from "../lib/chromium.mjs";
import { hostAvailable, launchHost } from "../lib/host.mjs";
import { existsSync } from "node:fs";
import { CLIENT_DIST, SERVER_BINARY, startService } from "../lib/service.mjs";

const HOOK_FLAG = "tuvo-debug=protocol";
const PASSWORD = "correct horse battery";

// Each step is the body of an async function of (p, args), where p is window.__tuvoProtocol.
// A thrown error comes back as { error: { ... } } so the test can look at every field.
const STEPS = {
  shape: `return { desktop: p.isDesktopHost, bundled: p.isBundledShell,
                   apiOrigin: p.API_ORIGIN, prodOrigin: p.PROD_ORIGIN, clientId: p.clientId };`,
  register: `return p.request("POST", "/auth/register", { email: args.email, password: args.password });`,
  me: `return p.api.me();`,
  login: `return p.request("POST", "/auth/login", { email: args.email, password: args.password });`,
};

const RUN_IN_PAGE = `
  const p = window.__tuvoProtocol;
  const step = new Function("p", "args", "return (async () => {" + body + "})();");
  return step(p, args).then(
    (value) => ({ value: value === undefined ? null : value }),
    (e) => ({ error: { isApiError: e instanceof p.ApiError, name: e && e.name,
                       status: e && e.status, code: e && e.code, message: e && e.message } }));`;

/** What the service itself answers to a login with a wrong password (the envelope's fields). */
async function serviceLoginError(origin, email) {
  const response = await fetch(`${origin}/api/auth/login`, {
    method: "POST",
    headers: { "content-type": "application/json", "x-client-id": "e2e-journeys" },
    body: JSON.stringify({ email, password: "not the password" }),
  });
  const envelope = (await response.json()).error ?? {};
  return {
    status: response.status,
    code: envelope.code ?? "ERROR",
    message: envelope.message,
  };
}

/**
 * The journey both environments share. `run(step, args)` runs one step in the page;
 * `service` is the running service, which this journey stops at the end.
 */
async function journey({ run, service, expectShape }) {
  const shape = (await run("shape")).value;
  expectShape(shape);
  assert.match(shape.clientId, /^[0-9a-f-]{36}$|^c-\d+-\d+$/);

  const email = `proto-${Date.now()}-${Math.floor(Math.random() * 1e6)}@example.com`;
  const registered = await run("register", { email, password: PASSWORD });
  assert.equal(registered.error, undefined, JSON.stringify(registered.error));
  assert.equal(registered.value.email, email);

  const me = await run("me");
  assert.equal(me.error, undefined, JSON.stringify(me.error));
  assert.equal(me.value.id, registered.value.id);
  assert.equal(me.value.email, email);

  const expected = await serviceLoginError(service.origin, email);
  assert.equal(expected.status, 401);
  assert.ok(expected.message, "the service explains a failed sign-in");
  const badLogin = await run("login", { email, password: "not the password" });
  assert.deepEqual(badLogin.error, {
    isApiError: true,
    name: "ApiError",
    status: 401,
    code: expected.code,
    message: expected.message,
  });

  await service.stop();
  const offline = await run("me");
  assert.deepEqual(offline.error, {
    isApiError: true,
    name: "ApiError",
    status: 0,
    code: "NETWORK",
    message: "Network request failed",
  });
}

const serviceBuilt = existsSync(SERVER_BINARY) && existsSync(CLIENT_DIST);

describe(
  "protocol in Chromium against the service",
  { skip: serviceBuilt ? false : "the service or the interface is not built" },
  () => {
    let service;
    let browser;

    before(async () => {
      service = await startService();
      browser = await launchChromium();
    });
    after(async () => {
      await browser?.close();
      await service?.stop();
    });

    test("register, me, a refused sign-in and a stopped service", async () => {
      const { page } = browser;
      await page.goto(`${service.origin}/?${HOOK_FLAG}`);
      await page.waitForFunction(() => !!window.__tuvoProtocol);
      const run = (name, args = {}) =>
        page.evaluate(
          ({ body, args, runner }) =>
            new Function("body", "args", runner)(body, args),
          { body: STEPS[name], args, runner: RUN_IN_PAGE },
        );
      await journey({
        run,
        service,
        expectShape: (shape) => {
          assert.equal(shape.desktop, false);
          assert.equal(shape.bundled, false);
          assert.equal(
            shape.apiOrigin,
            "",
            "a page served by the service calls it same-origin",
          );
        },
      });
      await saveScreenshot(page, "protocol-chromium");
    });
  },
);

describe(
  "protocol in the desktop host against the service",
  {
    skip:
      hostAvailable() && serviceBuilt
        ? false
        : "the host, WebKitWebDriver or the service is not built",
  },
  () => {
    let service;
    let host;

    before(async () => {
      service = await startService();
      host = await launchHost({ serviceOrigin: service.origin });
      // The hook is opt-in: set the per-device flag and load the document again.
      await host.session.executeScript(
        `localStorage.setItem("tuvo:debug-protocol", "1"); location.reload();`,
      );
      await host.session.waitFor(`return !!window.__tuvoProtocol`);
    });
    after(async () => {
      await host?.stop();
      await service?.stop();
    });

    test("register, me, a refused sign-in and a stopped service", async () => {
      const run = (name, args = {}) =>
        host.session.executeAsyncScript(
          `const [body, args, runner, done] = arguments;
           new Function("body", "args", runner)(body, args).then(done, (e) => done({ error: String(e) }));`,
          [STEPS[name], args, RUN_IN_PAGE],
        );
      await journey({
        run,
        service,
        expectShape: (shape) => {
          assert.equal(shape.desktop, true);
          assert.equal(shape.bundled, true);
          assert.equal(
            shape.prodOrigin,
            service.origin,
            "the host's service origin wins",
          );
          assert.equal(shape.apiOrigin, service.origin);
        },
      });
    });
  },
);
