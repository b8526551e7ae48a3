// The host keeps the page's per-device storage in its own data directory, so
// local storage and IndexedDB survive a restart; and what the interface changed
// just before the window closed is written before the process ends.
import { after, before, describe, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { hostAvailable, launchHost } from "../lib/host.mjs";
import { SERVER_BINARY, registerUser, startService } from "../lib/service.mjs";
import {
  PASSWORD,
  logInThroughScreen,
  pressButton,
  uniqueEmail,
  waitForFrame,
} from "./auth-host-steps.mjs";

const WRITE_SCRIPT = `
  const [value, done] = arguments;
  localStorage.setItem("tuvo-e2e:value", value);
  const open = indexedDB.open("tuvo-e2e", 1);
  open.onupgradeneeded = () => open.result.createObjectStore("records");
  open.onerror = () => done("open failed: " + open.error);
  open.onsuccess = () => {
    const tx = open.result.transaction("records", "readwrite");
    tx.objectStore("records").put({ value, at: 1 }, "first");
    tx.oncomplete = () => { open.result.close(); done("stored"); };
    tx.onerror = () => done("write failed: " + tx.error);
  };`;

const READ_SCRIPT = `
  const [done] = arguments;
  const local = localStorage.getItem("tuvo-e2e:value");
  const open = indexedDB.open("tuvo-e2e", 1);
  open.onupgradeneeded = () => open.result.createObjectStore("records");
  open.onerror = () => done({ local, error: String(open.error) });
  open.onsuccess = () => {
    const get = open.result.transaction("records").objectStore("records").get("first");
    get.onsuccess = () => { open.result.close(); done({ local, record: get.result ?? null }); };
    get.onerror = () => done({ local, error: String(get.error) });
  };`;

let host;
before(async () => {
  host = await launchHost();
});
after(async () => {
  await host?.stop();
});

test("local storage and IndexedDB survive a restart with the same data directory", async () => {
  const value = `kept-${Date.now()}`;
  assert.equal(
    await host.session.executeAsyncScript(WRITE_SCRIPT, [value]),
    "stored",
  );

  await host.restart();
  const seen = await host.session.executeAsyncScript(READ_SCRIPT);
  assert.deepEqual(seen, { local: value, record: { value, at: 1 } });
});

test("a fresh data directory starts empty", async () => {
  const fresh = await launchHost();
  try {
    const seen = await fresh.session.executeAsyncScript(READ_SCRIPT);
    assert.deepEqual(seen, { local: null, record: null });
  } finally {
    await fresh.stop();
  }
});

describe("a change made just before the window closes", () => {
  const available = () => hostAvailable() && existsSync(SERVER_BINARY);
  const skip = available() ? false : "the host or the service is not built";
  let service;
  let dataHome;
  let signedIn;

  before(async () => {
    if (skip) return;
    service = await startService({ web: false });
    dataHome = await mkdtemp(join(tmpdir(), "tuvo-host-close-"));
  });
  after(async () => {
    await signedIn?.stop();
    await service?.stop();
    if (service) await rm(service.dataDir, { recursive: true, force: true });
    if (dataHome) await rm(dataHome, { recursive: true, force: true });
  });

  const sidebarState = (session) =>
    session.executeScript(
      `const frame = document.querySelector(".frame");
       const stored = JSON.parse(localStorage.getItem("tasklist:settings") || "{}");
       return { collapsed: frame.hasAttribute("data-collapsed"),
                stored: stored.sidebarCollapsed === true };`,
    );

  /** The service's copy of the settings record, read through the host's transport. */
  const servicePrefers = (session) =>
    session.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       window.__TUVO_HOST__.invoke("api_request", {
         method: "GET", url: arguments[0] + "/api/preferences", headers: {}, body: null,
       }).then((r) => done(JSON.parse(r.body)["tasklist:settings"]?.sidebarCollapsed ?? null),
               (e) => done("error: " + e));`,
      [service.origin],
    );

  test(
    "a setting changed and the window closed at once is there after a restart",
    { skip },
    async () => {
      const email = uniqueEmail("close");
      await registerUser(service.origin, email, PASSWORD);
      signedIn = await launchHost({ serviceOrigin: service.origin, dataHome });
      const first = signedIn.session;
      await logInThroughScreen(first, email);
      await waitForFrame(first);
      assert.deepEqual(await sidebarState(first), {
        collapsed: false,
        stored: false,
      });

      // The service holds the collapsed sidebar (so that a start which missed the next change
      // would fold this value back in) ...
      await pressButton(first, "Hide sidebar");
      await first.waitFor(
        "return document.querySelector('.frame[data-collapsed]') !== null",
      );
      const deadline = Date.now() + 10000;
      while ((await servicePrefers(first)) !== true) {
        assert.ok(
          Date.now() < deadline,
          "the service never received the collapsed sidebar",
        );
      }

      // ... then the setting changes back through the interface and Quit is pressed at once.
      await pressButton(first, "Show sidebar");
      await signedIn.quit();

      signedIn = await launchHost({ serviceOrigin: service.origin, dataHome });
      const second = signedIn.session;
      await waitForFrame(second);
      assert.equal(await servicePrefers(second), false);
      assert.deepEqual(await sidebarState(second), {
        collapsed: false,
        stored: false,
      });
    },
  );
});
