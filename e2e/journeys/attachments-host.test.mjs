// Attachments in the real desktop host (WebKitWebDriver), with a pass-through proxy in front of
// the service: an image pasted into the list's quick add is staged, the task is created and the
// row says "Uploading…" while the upload is held; once it has gone, the row counts the file and
// the editor's gallery shows its preview, which the window loads from the service without any
// cookie. The file's address then works in a plain HTTP client without a session, and a changed
// or expired one does not.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { createHmac } from "node:crypto";
import { existsSync } from "node:fs";
import { mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { saveArtifact } from "../lib/chromium.mjs";
import { hostAvailable, launchHost } from "../lib/host.mjs";
import { startHoldingProxy } from "../lib/holding-proxy.mjs";
import { SERVER_BINARY, startService } from "../lib/service.mjs";
import { PASSWORD, pressButton, typeInto, uniqueEmail, waitForFrame, waitForText } from "./auth-host-steps.mjs";

const available = () => hostAvailable() && existsSync(SERVER_BINARY);
const skip = available() ? false : "the host or the service is not built";
const ENTER = "\uE007";

let dataHome;
let service;
let proxy;
let host;

before(async () => {
  if (skip) return;
  dataHome = await mkdtemp(join(tmpdir(), "tuvo-attach-host-"));
});

after(async () => {
  await host?.stop();
  await proxy?.stop();
  await service?.stop();
  if (dataHome) await rm(dataHome, { recursive: true, force: true });
});

/** Runs `window.__tuvoProtocol.api[name](...args)` in the window and answers its result. */
function callApi(session, name, ...args) {
  return session.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     const [name, args] = arguments;
     window.__tuvoProtocol.api[name](...args).then(
       (value) => done({ value }), (error) => done({ error: String(error.message) }));`,
    [name, args],
  );
}

test("in the desktop host: a pasted image uploads after the create and its preview loads without a cookie", { skip }, async () => {
  service = await startService({ web: false });
  proxy = await startHoldingProxy({ target: service.origin });
  host = await launchHost({ serviceOrigin: proxy.origin, dataHome });
  const session = host.session;

  await waitForText(session, "under control");
  await typeInto(session, 'input[name="email"]', uniqueEmail("attach-host"));
  await typeInto(session, 'input[name="password"]', PASSWORD);
  await pressButton(session, "Sign up");
  assert.equal(await waitForFrame(session), "/dashboard");
  await session.executeScript('localStorage.setItem("tuvo:debug-protocol", "1"); location.reload();');
  await session.waitFor("return !!window.__tuvoProtocol && !!document.querySelector('nav');");
  const work = (await callApi(session, "createList", { name: "Work" })).value;
  assert.ok(work?.id);
  await session.executeScript(
    `history.pushState({}, "", "/lists/" + arguments[0]); dispatchEvent(new PopStateEvent("popstate"));`,
    [work.id],
  );
  await session.waitFor(`return [...document.querySelectorAll("h1")].some((h) => h.textContent === "Work");`);

  // A 2000 × 500 picture on the clipboard, as a file and as an item.
  const box = 'input[aria-label="Add a task"]';
  const pasted = await session.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     const canvas = document.createElement("canvas");
     canvas.width = 2000;
     canvas.height = 500;
     const context = canvas.getContext("2d");
     for (let x = 0; x < 2000; x += 50) {
       context.fillStyle = "hsl(" + (x % 360) + " 70% 50%)";
       context.fillRect(x, 0, 50, 500);
     }
     canvas.toBlob((blob) => {
       const transfer = new DataTransfer();
       transfer.items.add(new File([blob], "stripes.png", { type: "image/png" }));
       const event = new ClipboardEvent("paste", { clipboardData: transfer, bubbles: true, cancelable: true });
       document.querySelector(arguments[0]).dispatchEvent(event);
       done(event.defaultPrevented);
     }, "image/png");`,
    [box],
  );
  assert.equal(pasted, true, "the paste was taken as a file");
  await session.waitFor(
    `return !!document.querySelector('button[aria-label="1 file attached — add another"]');`,
  );

  const upload = proxy.hold((req) => req.method === "POST" && /\/api\/tasks\/[^/]+\/attachments$/.test(req.url));
  await typeInto(session, box, `Striped poster${ENTER}`);
  await upload.caught;
  await session.waitFor(
    `const row = [...document.querySelectorAll(".frame-view:not([hidden]) .lv-row")].find(
       (r) => r.querySelector(".lv-title__text")?.textContent === "Striped poster");
     return row?.querySelector(".lv-uploading")?.textContent.trim() === "Uploading…";`,
    { timeoutMs: 20000 },
  );
  await saveArtifact("attachments-host-uploading", await session.screenshot());
  upload.release();

  await session.waitFor(
    `const row = [...document.querySelectorAll(".frame-view:not([hidden]) .lv-row")].find(
       (r) => r.querySelector(".lv-title__text")?.textContent === "Striped poster");
     return !!row && !row.querySelector(".lv-uploading") &&
       row.querySelector(".tuvo-badge--attachments")?.textContent.trim() === "1";`,
    { timeoutMs: 20000 },
  );

  // The editor, opened on the new task, shows the preview: loaded by the window itself.
  const loaded = await session.waitFor(
    `const img = document.querySelector(".tuvo-tile__image");
     return img && img.complete && img.naturalWidth > 0 ? [img.naturalWidth, img.naturalHeight, img.src] : null;`,
    { timeoutMs: 20000 },
  );
  assert.deepEqual(loaded.slice(0, 2), [320, 80]);
  assert.ok(loaded[2].startsWith(`${proxy.origin}/api/attachments/`), loaded[2]);
  // Decoded and painted before the picture is taken.
  const painted = await session.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     document.querySelector(".tuvo-tile__image").decode().then(
       () => requestAnimationFrame(() => requestAnimationFrame(() => done(true))),
       () => done(false));`,
  );
  assert.equal(painted, true);
  await saveArtifact("attachments-host-gallery", await session.screenshot());
  const previewLoads = proxy.seen.filter((r) => r.method === "GET" && /\/thumb\?token=/.test(r.url));
  assert.ok(previewLoads.length > 0, "the window loaded the preview from the service");
  for (const load of previewLoads) assert.equal(load.headers.cookie, undefined, "with no cookie");

  // Outside the application: no session needed; a changed or expired address gives nothing.
  const [task] = (await callApi(session, "taskTree", { listId: work.id })).value;
  assert.equal(task.title, "Striped poster");
  assert.equal(task.attachmentCount, 1);
  const [attachment] = (await callApi(session, "taskAttachments", task.id)).value;
  assert.deepEqual([attachment.filename, attachment.width, attachment.height], ["stripes.png", 2000, 500]);
  const file = await fetch(`${service.origin}${attachment.url}`);
  assert.equal(file.status, 200);
  assert.equal(file.headers.get("content-type"), "image/png");
  const preview = await fetch(`${service.origin}${attachment.thumbUrl}`);
  assert.match(preview.headers.get("content-type"), /^image\/(webp|jpeg)$/);
  const changed = attachment.url.replace(/.$/, (c) => (c === "A" ? "B" : "A"));
  assert.equal((await fetch(`${service.origin}${changed}`)).status, 404);
  const me = (await callApi(session, "me")).value;
  const key = Buffer.from((await readFile(join(service.dataDir, "attachment-links.key"), "utf8")).trim(), "base64url");
  const past = 1_700_000_000;
  const mac = createHmac("sha256", key).update(`attachment\n${attachment.id}\nfile\n${me.id}\n${past}`).digest("base64url");
  const expired = await fetch(`${service.origin}/api/attachments/${attachment.id}/file?token=${past}.${mac}`);
  assert.equal(expired.status, 403);
});
