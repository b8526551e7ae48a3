// Attachments, the quick-add sheet and the schedule picker in Chromium against the real service.
// An image pasted into the list's quick add is staged once, uploads after the create ("Uploading…"
// meanwhile) with a 320 × 80 WebP preview of its 4000 × 1000 pixels, and shows in the row; its
// addresses work without a session, and not with a changed or expired token. An animated GIF
// keeps its size without a preview, a ZIP without a type is kept, a page renamed ".png" is refused.
// The "+" opens the sheet anywhere; it files tasks with the grammar and stays open, also offline.
// A due badge opens the schedule picker: typed words and chips set the date at once.
import { test } from "node:test";
import assert from "node:assert/strict";
import { createHmac } from "node:crypto";
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { saveScreenshot, settled } from "../lib/chromium.mjs";
import { serviceWithFreshBrowsers } from "../lib/fresh-browsers.mjs";
import {
  api,
  cutOffService,
  eventually,
  row,
  signUp,
  uniqueEmail,
} from "./list-steps.mjs";

const run = serviceWithFreshBrowsers({ endShots: "attachments-end" });
const { skip } = run;

/** Creates a list through the service and opens it. */
async function openNewList(page, name) {
  const list = await api(page, "POST", "/lists", { name });
  await page.goto(`${run.service.origin}/lists/${list.id}`);
  await page.getByRole("heading", { name, level: 1 }).waitFor();
  return list;
}

const quickAddBox = (page) => page.getByRole("textbox", { name: "Add a task", exact: true });

/**
 * Pastes files into a field the way a clipboard delivers them: each file in the transfer's file
 * list and as an item. `files` are { name, type, base64 } or { name, type, photo: [w, h] } (a
 * JPEG drawn in the page).
 */
async function pasteFiles(field, files) {
  return field.evaluate(async (element, specs) => {
    const transfer = new DataTransfer();
    for (const spec of specs) {
      let blob;
      if (spec.photo) {
        const [width, height] = spec.photo;
        const canvas = document.createElement("canvas");
        canvas.width = width;
        canvas.height = height;
        const context = canvas.getContext("2d");
        const gradient = context.createLinearGradient(0, 0, width, height);
        gradient.addColorStop(0, "#2b6cb0");
        gradient.addColorStop(1, "#f6ad55");
        context.fillStyle = gradient;
        context.fillRect(0, 0, width, height);
        for (let i = 0; i < 4000; i++) {
          context.fillStyle = `hsl(${(i * 37) % 360} 70% 50%)`;
          context.fillRect((i * 97) % width, (i * 53) % height, 12, 12);
        }
        blob = await new Promise((resolve) => canvas.toBlob(resolve, "image/jpeg", 0.92));
      } else {
        blob = new Blob([Uint8Array.from(atob(spec.base64), (c) => c.charCodeAt(0))]);
      }
      transfer.items.add(new File([blob], spec.name, { type: spec.type }));
    }
    const event = new ClipboardEvent("paste", {
      clipboardData: transfer,
      bubbles: true,
      cancelable: true,
    });
    element.dispatchEvent(event);
    return { prevented: event.defaultPrevented, files: transfer.files.length };
  }, files);
}

/** A 1000 × 1000 animated GIF: two one-pixel frames on a 1000 × 1000 screen, looping. */
function animatedGif() {
  const frame = [
    0x21, 0xf9, 0x04, 0x04, 0x0a, 0x00, 0x00, 0x00, // graphic control: 0.1 s
    0x2c, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, // one pixel
    0x02, 0x02, 0x44, 0x01, 0x00, // its pixels
  ];
  const bytes = [
    ...Buffer.from("GIF89a"),
    0xe8, 0x03, 0xe8, 0x03, 0x80, 0x00, 0x00, // 1000 × 1000, two colours
    0x00, 0x00, 0x00, 0xff, 0xff, 0xff,
    0x21, 0xff, 0x0b, ...Buffer.from("NETSCAPE2.0"), 0x03, 0x01, 0x00, 0x00, 0x00,
    ...frame,
    ...frame,
    0x3b,
  ];
  return Buffer.from(bytes).toString("base64");
}

/** The task of a list titled `title`, as the service has it. */
async function taskTitled(page, listId, title) {
  const tree = await api(page, "GET", `/tasks/tree?listId=${listId}&includeCompleted=true`);
  return tree.find((t) => t.title === title);
}

/** A plain HTTP client with no session at all. */
const plainGet = (url) => fetch(`${run.service.origin}${url}`, { redirect: "manual" });

/** A correctly signed address for the attachment with an expiry in the past. */
async function expiredAddress(attachment, userId) {
  const keyText = (await readFile(join(run.service.dataDir, "attachment-links.key"), "utf8")).trim();
  const key = Buffer.from(keyText, "base64url");
  const expires = 1_700_000_000;
  const mac = createHmac("sha256", key)
    .update(`attachment\n${attachment.id}\nfile\n${userId}\n${expires}`)
    .digest("base64url");
  return `/api/attachments/${attachment.id}/file?token=${expires}.${mac}`;
}

test("a pasted photo uploads after the create, with its preview, and is served without a session", { skip }, async () => {
  const { page } = run.browser;
  await signUp(page, run.service.origin, uniqueEmail("attach"));
  const me = await api(page, "GET", "/auth/me");
  const work = await openNewList(page, "Work");

  // Held until the row has shown that it is uploading.
  let release;
  const held = new Promise((resolve) => (release = resolve));
  await page.route("**/api/tasks/*/attachments", async (route) => {
    if (route.request().method() === "POST") await held;
    await route.continue();
  });

  const box = quickAddBox(page);
  const pasted = await pasteFiles(box, [{ name: "harbour.jpg", type: "image/jpeg", photo: [4000, 1000] }]);
  assert.equal(pasted.prevented, true, "the paste was taken as files");
  await page.getByRole("button", { name: "1 file attached — add another" }).waitFor();
  assert.equal(
    await page.getByRole("list", { name: "Staged images" }).getByRole("listitem").count(),
    1,
    "the clipboard's file and item are staged once",
  );
  await box.fill("Harbour photo");
  await box.press("Enter");
  const harbour = row(page, "Harbour photo");
  await harbour.locator(".lv-uploading", { hasText: "Uploading…" }).waitFor();
  await saveScreenshot(page, "attachments-uploading");
  release();
  await harbour.locator(".lv-uploading").waitFor({ state: "detached" });
  await harbour.locator(".tuvo-badge--attachments", { hasText: "1" }).waitFor();
  await page.unroute("**/api/tasks/*/attachments");

  const task = await taskTitled(page, work.id, "Harbour photo");
  const [attachment] = await api(page, "GET", `/tasks/${task.id}/attachments`);
  assert.equal(attachment.filename, "harbour.jpg");
  assert.equal(attachment.mimeType, "image/jpeg");
  assert.deepEqual([attachment.width, attachment.height], [4000, 1000]);
  assert.notEqual(attachment.thumbUrl, attachment.url);

  // The preview: a WebP of 320 × 80, loaded by an image element that sends no cookie.
  const preview = await page.evaluate(async (url) => {
    const response = await fetch(url, { credentials: "omit" });
    const image = new Image();
    image.src = URL.createObjectURL(await response.blob());
    await image.decode();
    return { type: response.headers.get("content-type"), size: [image.naturalWidth, image.naturalHeight] };
  }, attachment.thumbUrl);
  assert.deepEqual(preview, { type: "image/webp", size: [320, 80] });

  // The editor's gallery (opened on the new task) shows it.
  const tile = page.getByRole("link", { name: "Open harbour.jpg" });
  await tile.waitFor();
  await page.waitForFunction(() => {
    const img = document.querySelector(".tuvo-tile__image");
    return img && img.complete && img.naturalWidth === 320;
  });
  await settled(page);
  await saveScreenshot(page, "attachments-gallery");

  // Outside the application: a plain HTTP client with no session gets the file, with headers
  // that keep it inert; a changed or expired token gets nothing.
  const file = await plainGet(attachment.url);
  assert.equal(file.status, 200);
  assert.equal(file.headers.get("content-type"), "image/jpeg");
  assert.equal(file.headers.get("x-content-type-options"), "nosniff");
  assert.match(file.headers.get("content-security-policy"), /default-src 'none'.*sandbox/);
  assert.match(file.headers.get("content-disposition"), /^inline; filename="harbour.jpg"/);
  assert.ok((await file.arrayBuffer()).byteLength > 10000);
  const changed = attachment.url.replace(/.$/, (c) => (c === "A" ? "B" : "A"));
  assert.equal((await plainGet(changed)).status, 404);
  const expired = await plainGet(await expiredAddress(attachment, me.id));
  assert.equal(expired.status, 403);
  assert.equal((await expired.json()).error.code, "LINK_EXPIRED");
});

test("kinds: an animated GIF keeps its size, a ZIP without a type is kept, a page as .png is refused", { skip }, async () => {
  const { page } = run.browser;
  await signUp(page, run.service.origin, uniqueEmail("kinds"));
  const list = await openNewList(page, "Files");
  const box = quickAddBox(page);

  await pasteFiles(box, [{ name: "spinner.gif", type: "image/gif", base64: animatedGif() }]);
  await box.fill("Animated");
  await box.press("Enter");
  await row(page, "Animated").locator(".tuvo-badge--attachments").waitFor();
  const gifTask = await taskTitled(page, list.id, "Animated");
  const [gif] = await api(page, "GET", `/tasks/${gifTask.id}/attachments`);
  assert.deepEqual([gif.mimeType, gif.width, gif.height], ["image/gif", 1000, 1000]);
  assert.equal(gif.thumbUrl, gif.url, "no preview: the animation is kept");

  // A ZIP chosen with the image button, its type empty and its name in capitals.
  await page.locator(".lv-quickadd input[type=file]").setInputFiles({
    name: "ARCHIVE.ZIP",
    mimeType: "",
    buffer: Buffer.concat([Buffer.from("PK\x03\x04", "latin1"), Buffer.alloc(40)]),
  });
  await page.getByRole("button", { name: "1 file attached — add another" }).waitFor();
  await box.fill("Archive");
  await box.press("Enter");
  await row(page, "Archive").locator(".tuvo-badge--attachments").waitFor();
  const zipTask = await taskTitled(page, list.id, "Archive");
  const [zip] = await api(page, "GET", `/tasks/${zipTask.id}/attachments`);
  assert.deepEqual([zip.filename, zip.mimeType], ["ARCHIVE.ZIP", "application/zip"]);
  assert.match((await plainGet(zip.url)).headers.get("content-disposition"), /^attachment;/);

  // A page renamed to ".png": the task stays, the service refuses the file and says why.
  const page64 = Buffer.from("<!doctype html><script>alert(1)</script>").toString("base64");
  await pasteFiles(box, [{ name: "innocent.png", type: "image/png", base64: page64 }]);
  await box.fill("Disguised");
  await box.press("Enter");
  await page
    .locator(".toast", { hasText: "This file's contents are not the kind of file its type says." })
    .waitFor();
  const disguised = await taskTitled(page, list.id, "Disguised");
  assert.ok(disguised, "the task stays");
  assert.deepEqual(await api(page, "GET", `/tasks/${disguised.id}/attachments`), []);
});

test("the quick-add sheet: '+' opens it anywhere, Enter files with the grammar and it stays open, also offline", { skip }, async () => {
  const { page, context } = run.browser;
  await signUp(page, run.service.origin, uniqueEmail("sheet"));
  const inbox = (await api(page, "GET", "/lists/tree")).find((l) => l.name === "Inbox");
  const home = await openNewList(page, "Home");

  // On a list page the sheet starts at that list.
  await page.locator(".frame-fab").click();
  const sheet = page.getByRole("dialog", { name: "New task" });
  await sheet.waitFor();
  const field = sheet.getByRole("textbox", { name: "New task" });
  assert.equal(await field.evaluate((el) => el === document.activeElement), true);
  assert.match(await sheet.getByRole("button", { name: "List" }).textContent(), /Home/);
  await field.pressSequentially("Call the plumber tomorrow 3pm !p3");
  await sheet.getByRole("button", { name: "Remove Tomorrow 3pm" }).waitFor();
  await saveScreenshot(page, "attachments-sheet");
  await field.press("Enter");
  await page.locator(".toast", { hasText: "Added to Home" }).waitFor();
  assert.equal(await field.inputValue(), "");
  assert.equal(await sheet.isVisible(), true, "the sheet stays open");
  assert.equal(await field.evaluate((el) => el === document.activeElement), true);
  const plumber = await taskTitled(page, home.id, "Call the plumber");
  assert.equal(plumber.priority, 3);
  assert.equal(new Date(plumber.dueAt).getHours(), 15);
  await page.keyboard.press("Escape");
  await sheet.waitFor({ state: "detached" });

  // Elsewhere, through the event: the sheet starts at the first writable list.
  await page.goto(`${run.service.origin}/dashboard`);
  await page.locator(".frame-fab").waitFor();
  await page.evaluate(() => window.dispatchEvent(new Event("tuvo:new-task")));
  await sheet.waitFor();
  assert.match(await sheet.getByRole("button", { name: "List" }).textContent(), /Inbox/);
  await field.fill("Second one");
  await field.press("Enter");
  await page.locator(".toast", { hasText: "Added to Inbox" }).waitFor();
  await eventually(async () => !!(await taskTitled(page, inbox.id, "Second one")), {
    what: "for the second task to reach the list the sheet started at",
  });

  // Offline: the create is queued and counts as done; it reaches the service on return.
  await context.setOffline(true);
  const reconnect = await cutOffService(context, run.web);
  await field.fill("Written offline #home");
  await field.press("Enter");
  await page.locator(".toast", { hasText: "Added to Home" }).last().waitFor();
  await page.getByText("Offline · 1 pending").waitFor();
  assert.equal(await sheet.isVisible(), true);
  assert.equal(await field.inputValue(), "");
  await reconnect();
  await context.setOffline(false);
  await eventually(async () => !!(await taskTitled(page, home.id, "Written offline")), {
    timeoutMs: 30000,
    what: "for the queued create to reach the service",
  });
});

test("the schedule picker: a due badge takes typed words, chips and a repeat", { skip }, async () => {
  const { page } = run.browser;
  await signUp(page, run.service.origin, uniqueEmail("schedule"));
  const list = await openNewList(page, "Plans");
  await quickAddBox(page).fill("Dentist tomorrow");
  await quickAddBox(page).press("Enter");
  const dentist = row(page, "Dentist");
  const badge = dentist.locator(".lv-cell--due button");
  await badge.waitFor();

  await badge.hover();
  await page.getByRole("tooltip").filter({ hasText: "Change due date" }).waitFor();
  await badge.click();
  const picker = page.getByRole("dialog", { name: "Schedule" });
  await picker.waitFor();
  await picker.getByPlaceholder("Type a date — e.g. next fri 3pm").pressSequentially("next friday 9am");
  await picker.getByRole("button", { name: /^Set to / }).waitFor();
  await saveScreenshot(page, "attachments-schedule-picker");
  // The badge shows the new date before the service has answered.
  let release;
  const held = new Promise((resolve) => (release = resolve));
  await page.route("**/api/tasks/*", async (route) => {
    if (route.request().method() === "PATCH") await held;
    await route.continue().catch(() => {});
  });
  await page.keyboard.press("Enter");
  await picker.waitFor({ state: "detached" });
  const friday = (() => {
    const now = new Date();
    const days = (5 - now.getDay() + 7) % 7 || 7;
    return new Date(now.getFullYear(), now.getMonth(), now.getDate() + days, 9, 0);
  })();
  await eventually(async () => (await badge.textContent()).trim() !== "Tomorrow", {
    what: "for the badge to show the picked date",
  });
  release();
  await page.unroute("**/api/tasks/*");
  await eventually(
    async () => (await taskTitled(page, list.id, "Dentist")).dueAt === friday.toISOString(),
    { what: "for next Friday 9am to reach the service" },
  );

  // A chip, then a repeat preset (which keeps the picker open).
  await badge.click();
  await picker.getByRole("button", { name: "Weekly" }).click();
  await picker.locator('button[aria-pressed="true"]', { hasText: "Weekly" }).waitFor();
  await picker.getByRole("button", { name: "Tomorrow" }).click();
  await picker.waitFor({ state: "detached" });
  const tomorrow = new Date();
  tomorrow.setDate(tomorrow.getDate() + 1);
  tomorrow.setHours(23, 59, 59, 0);
  await eventually(
    async () => {
      const task = await taskTitled(page, list.id, "Dentist");
      return task.dueAt === tomorrow.toISOString() && task.recurrence?.freq === "week";
    },
    { what: "for the chip's date and the weekly repeat to reach the service" },
  );
  assert.equal((await badge.textContent()).trim(), "Tomorrow");
});
