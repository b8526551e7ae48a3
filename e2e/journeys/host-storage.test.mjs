// The host keeps the page's per-device storage in its own data directory, so
// local storage and IndexedDB survive a restart.
import { after, before, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { launchHost } from "../lib/host.mjs";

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
  assert.equal(await host.session.executeAsyncScript(WRITE_SCRIPT, [value]), "stored");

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
