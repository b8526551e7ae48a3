// Two browsers on one account edit the same note. Edits to different paragraphs both survive;
// edits to the same line keep the typist's text in the note and file the other device's version
// as a conflict copy beside it, with a toast naming it. Every keystroke of both ends up in the
// final texts. Also: script, event handlers, "javascript:" and "data:" links in a note and in a
// task description are inert on the page.
import { test } from "node:test";
import assert from "node:assert/strict";
import { launchChromium, saveScreenshot } from "../lib/chromium.mjs";
import { serviceWithFreshBrowsers } from "../lib/fresh-browsers.mjs";
import {
  PASSWORD,
  api,
  eventually,
  signUp,
  uniqueEmail,
} from "./list-steps.mjs";
import {
  editorSurface,
  noteRow,
  openNotes,
  waitSaved,
} from "./notes-steps.mjs";

const run = serviceWithFreshBrowsers({ endShots: "notes-sync-end" });
const { skip } = run;

async function signIn(page, origin, email) {
  await page.goto(`${origin}/`);
  await page.getByRole("button", { name: /Already have an account/ }).click();
  await page.getByRole("textbox", { name: "Email" }).fill(email);
  await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
  await page.getByRole("button", { name: "Log in", exact: true }).click();
  await page.waitForURL(/\/dashboard$/);
}

/** Puts the caret at the end of the paragraph holding `text` in the editor. */
async function caretAfter(page, text) {
  const paragraph = editorSurface(page).locator("p", { hasText: text });
  await paragraph.click();
  await page.keyboard.press("End");
}

async function noteBody(page, id) {
  return (await api(page, "GET", `/notes/${id}`)).content;
}

test("two browsers edit one note: nothing is lost", { skip }, async () => {
  const a = run.browser.page;
  const email = uniqueEmail("sync");
  await signUp(a, run.service.origin, email);
  const note = await api(a, "POST", "/notes", {
    title: "Shared",
    content: "Alpha line\n\nBeta line\n\nGamma line",
  });
  const second = await launchChromium();
  try {
    const b = second.page;
    await signIn(b, run.service.origin, email);
    for (const page of [a, b]) {
      await openNotes(page, run.service.origin, `?note=${note.id}`);
      await editorSurface(page)
        .locator("p", { hasText: "Gamma line" })
        .waitFor();
    }

    // Different paragraphs: A types in the first while B types in the last, both before either
    // save lands.
    await caretAfter(a, "Alpha line");
    await caretAfter(b, "Gamma line");
    await a.keyboard.type(" from A");
    await b.keyboard.type(" from B");
    await waitSaved(a);
    await waitSaved(b);
    await eventually(
      async () =>
        (await noteBody(a, note.id)) ===
        "Alpha line from A\n\nBeta line\n\nGamma line from B",
      { what: "for both paragraphs to be on the service" },
    );
    // Opened again, both pages show the merged note.
    for (const page of [a, b]) {
      await page.reload();
      await editorSurface(page)
        .locator("p", { hasText: "Gamma line from B" })
        .waitFor();
      await editorSurface(page)
        .locator("p", { hasText: "Alpha line from A" })
        .waitFor();
    }

    // The same line: B saves first, A is still typing on its older version. (A hears of B's save
    // at once and asks for the note again; that answer is held until A has typed.)
    await caretAfter(a, "Beta line");
    await caretAfter(b, "Beta line");
    const held = [];
    let holding = true;
    const noteReads = `**/api/notes/${note.id}`;
    await a.route(noteReads, (route) => {
      if (holding && route.request().method() === "GET") held.push(route);
      else route.continue();
    });
    await b.keyboard.type(" and B's ending");
    await waitSaved(b);
    await eventually(async () => held.length > 0, { what: "for A to hear of B's save" });
    await a.keyboard.type(" and A's ending");
    holding = false;
    for (const route of held.splice(0)) await route.continue();
    await a.unroute(noteReads);
    await a.locator(".toast", { hasText: /conflict copy/ }).waitFor();
    await waitSaved(a);
    const toastText = await a
      .locator(".toast", { hasText: /conflict copy/ })
      .textContent();
    const copyTitle = /“(.+)”/.exec(toastText)[1];
    assert.match(copyTitle, /^Shared \(conflict copy /);

    const notes = await api(a, "GET", "/notes");
    const copy = notes.find((n) => n.title === copyTitle);
    assert.ok(copy, "the conflict copy is a note of the vault");
    await eventually(
      async () =>
        (await noteBody(a, note.id)) ===
        "Alpha line from A\n\nBeta line and A's ending\n\nGamma line from B",
      { what: "the typist's text in the note" },
    );
    assert.equal(
      await noteBody(a, copy.id),
      "Alpha line from A\n\nBeta line and B's ending\n\nGamma line from B",
      "the other device's version in the copy",
    );
    await noteRow(a, copyTitle).waitFor();
    await saveScreenshot(a, "notes-conflict-copy");

    // B, idle now, takes the merged note as it is.
    await eventually(
      async () => {
        await b.reload();
        await editorSurface(b).locator("p").first().waitFor();
        return (await editorSurface(b).textContent()).includes(
          "Beta line and A's ending",
        );
      },
      { what: "for B to show the merged note" },
    );
  } finally {
    await second.close();
  }
});

test(
  "scripts, event handlers and javascript: or data: links are inert",
  { skip },
  async () => {
    const { page, context } = run.browser;
    await context.addInitScript(() => {
      window.__TUVO_TEST_HOOK__ = true;
      window.__ran = [];
    });
    await signUp(page, run.service.origin, uniqueEmail("xss"));
    const hostile = [
      "Hello <script>window.__ran.push('script')</script>",
      "",
      '<img src="x" onerror="window.__ran.push(\'onerror\')">',
      "",
      "<a href=\"javascript:window.__ran.push('href')\">js link</a> [md js](javascript:window.__ran.push(1))",
      "",
      '[data link](data:text/html;base64,PHNjcmlwdD5hbGVydCgxKTwvc2NyaXB0Pg==) <a href="data:text/html,x">raw data</a>',
      "",
      "<div onmouseover=\"window.__ran.push('hover')\">hover me</div> <svg onload=\"window.__ran.push('svg')\"></svg>",
    ].join("\n");
    const note = await api(page, "POST", "/notes", {
      title: "Hostile",
      content: hostile,
    });
    await openNotes(page, run.service.origin, `?note=${note.id}`);
    await editorSurface(page).locator("p", { hasText: "Hello" }).waitFor();

    // The description preview: the Markdown renderer on the same text.
    await page.evaluate((text) => {
      const el = document.createElement("div");
      el.id = "description-preview";
      document.body.append(el);
      window.__tuvoNotes.mountMarkdown(el, text);
    }, hostile);
    const preview = page.locator("#description-preview .md-body");
    await preview.locator("p", { hasText: "Hello" }).waitFor();

    for (const root of [editorSurface(page), preview]) {
      assert.equal(
        await root
          .locator("script, [onerror], [onload], [onmouseover]")
          .count(),
        0,
      );
      const hrefs = await root
        .locator("a")
        .evaluateAll((links) => links.map((a) => a.getAttribute("href")));
      assert.ok(
        hrefs.every(
          (href) => href === null || /^https?:|^mailto:|^#/.test(href),
        ),
        hrefs.join(" "),
      );
      for (const text of ["js link", "md js", "data link", "raw data"]) {
        const link = root.getByText(text, { exact: true });
        if ((await link.count()) > 0) await link.first().click({ force: true });
      }
      await root.getByText("hover me").hover();
    }
    assert.deepEqual(
      await page.evaluate(() => window.__ran),
      [],
      "nothing ran",
    );
    assert.equal(page.context().pages().length, 1, "no link opened a window");
  },
);
