// The sidebar in Chromium against the real service, as a new user would use it: sign up; create
// lists; put two lists into a folder by dropping one on the other; add a sublist; rename; reorder
// with the pointer and with the keyboard; archive and undo, archive and restore; delete after
// confirmation; reload and find everything as it was left, on screen and in the service. Then the
// sidebar wide and narrow (the drawer), light and dark, as screenshots.
//
// TUVO_E2E_WEB may name another folder with the built interface (default client/dist).
import { after, before, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { launchChromium, saveScreenshot, settled } from "../lib/chromium.mjs";
import { SERVER_BINARY, registerUser, startService } from "../lib/service.mjs";

const skip = existsSync(SERVER_BINARY) ? false : "tuvo-server is not built";
const PASSWORD = "correct horse battery";

let service;
let browser;

before(async () => {
  if (skip) return;
  service = await startService({ web: process.env.TUVO_E2E_WEB || undefined });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await service?.stop();
});

const sidebar = (page) => page.getByRole("navigation", { name: "Main" });
const listsRegion = (page) => sidebar(page).getByRole("region", { name: "Lists" });
const rowOf = (page, name) =>
  listsRegion(page).locator(".sb-row", {
    has: page.getByRole("link", { name, exact: true }),
  });

/** The tree as the user sees it: names, nested ones indented by two spaces per level. */
async function visibleTree(page) {
  return listsRegion(page)
    .locator(".sb-row")
    .evaluateAll((rows) =>
      rows.map((row) => {
        const depth = Number(getComputedStyle(row).getPropertyValue("--depth") || 0);
        return `${"  ".repeat(depth)}${row.querySelector(".sb-row__text")?.textContent ?? ""}`;
      }),
    );
}

/** The service's tree for the signed-in user, in the same notation. */
async function serviceTree(page) {
  const roots = await page.evaluate(async () => {
    const response = await fetch("/api/lists/tree", { credentials: "include" });
    return response.json();
  });
  const lines = [];
  const walk = (nodes, depth) => {
    for (const node of nodes) {
      if (depth === 0 && node.name === "Inbox") continue;
      lines.push(`${"  ".repeat(depth)}${node.name}`);
      walk(node.children, depth + 1);
    }
  };
  walk(roots, 0);
  return lines;
}

async function newList(page, name) {
  await sidebar(page).getByRole("button", { name: "New list" }).click();
  const field = sidebar(page).getByRole("textbox", { name: "New list" });
  await field.fill(name);
  await field.press("Enter");
  await rowOf(page, name).waitFor();
}

async function rowMenu(page, name, item) {
  await rowOf(page, name).hover();
  await sidebar(page).getByRole("button", { name: `Actions for ${name}` }).click();
  await page.getByRole("menuitem", { name: item }).click();
}

/** Waits for a route's view transition to end (the page takes no pointer input meanwhile). */
async function settle(page) {
  await page.waitForFunction(
    () =>
      !document
        .getAnimations()
        .some((a) => String(a.effect?.pseudoElement ?? "").startsWith("::view-transition")),
  );
}

/** Drags a row by its grip with the mouse to `fraction` of the target row's height. */
async function dragRow(page, name, targetName, fraction) {
  await settle(page);
  const row = rowOf(page, name);
  await row.hover();
  const grip = await row.getByRole("button", { name: `Move ${name}` }).boundingBox();
  const target = await rowOf(page, targetName).boundingBox();
  await page.mouse.move(grip.x + grip.width / 2, grip.y + grip.height / 2);
  // At a person's pace: the page gets to draw between the steps of the gesture.
  await page.mouse.down();
  await page.mouse.move(grip.x + grip.width / 2, grip.y + grip.height / 2 + 8, { steps: 3 });
  await page.waitForTimeout(100);
  await page.mouse.move(target.x + target.width / 2, target.y + target.height * fraction, {
    steps: 12,
  });
  await page.waitForTimeout(150);
  await page.mouse.up();
}

async function expectTree(page, expected) {
  const want = expected.map((line) => line.trim());
  try {
    await page.waitForFunction(
      (names) => {
        const region = document.querySelector('nav[aria-label="Main"] .sb-lists');
        const shown = [...(region?.querySelectorAll(".sb-row__text") ?? [])].map((n) => n.textContent);
        return JSON.stringify(shown) === JSON.stringify(names);
      },
      want,
      { timeout: 20_000 },
    );
  } catch {
    // Fall through: the comparison below names what is shown instead.
  }
  assert.deepEqual(await visibleTree(page), expected);
}

/** Calls the service as the signed-in page does. */
function callService(page, method, path, body) {
  return page.evaluate(
    async ([m, p, b]) => {
      const response = await fetch(`/api${p}`, {
        method: m,
        credentials: "include",
        headers: {
          "x-client-id": "e2e-journeys",
          ...(b ? { "content-type": "application/json" } : {}),
        },
        body: b ? JSON.stringify(b) : undefined,
      });
      return response.json();
    },
    [method, path, body],
  );
}

test("lists are made, nested, renamed, moved, archived and deleted, and stay so", { skip }, async () => {
  const { page } = browser;
  await page.goto(`${service.origin}/`);
  await page.getByRole("textbox", { name: "Email" }).fill(`sidebar-${Date.now()}@example.com`);
  await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
  await page.getByRole("button", { name: "Sign up" }).click();
  await sidebar(page).waitFor();

  // A new account: the Inbox is in the navigation, the tree is empty.
  const inbox = sidebar(page).getByRole("link", { name: /^Inbox/ });
  await inbox.waitFor();
  assert.ok(await listsRegion(page).getByText("No lists yet — add one above.").isVisible());

  await newList(page, "Work");
  await page.waitForURL(/\/lists\/[^/]+$/);
  await newList(page, "Errands");
  await newList(page, "Home");
  await expectTree(page, ["Work", "Errands", "Home"]);

  // Dropping Home into the middle of Errands asks for a folder holding both.
  await dragRow(page, "Home", "Errands", 0.5);
  const prompt = page.getByRole("dialog", { name: "New folder" });
  await prompt.waitFor();
  assert.match(await prompt.textContent(), /Put “Home” and “Errands” together in a folder\. Name it:/);
  const folderName = prompt.getByRole("textbox", { name: "Folder name" });
  assert.equal(await folderName.inputValue(), "Errands & Home");
  await folderName.fill("Life");
  await prompt.getByRole("button", { name: "Create folder" }).click();
  await prompt.waitFor({ state: "detached" });
  await expectTree(page, ["Work", "Life", "  Errands", "  Home"]);

  // A sublist from the folder's menu.
  await rowMenu(page, "Life", "New sublist");
  const sub = sidebar(page).getByRole("textbox", { name: "New sublist" });
  await sub.fill("Groceries");
  await sub.press("Enter");
  await expectTree(page, ["Work", "Life", "  Errands", "  Home", "  Groceries"]);

  // Rename by double-clicking the name.
  await rowOf(page, "Work").getByRole("link", { name: "Work" }).dblclick();
  const rename = sidebar(page).getByRole("textbox", { name: "Rename Work" });
  // The first click opened the list: once its page has drawn (and the field has taken back the
  // focus the page's own controls may take), the name is typed.
  await page.getByRole("main").getByRole("heading", { name: "Work", level: 1 }).waitFor();
  await page.waitForFunction(
    () => document.activeElement?.getAttribute("aria-label") === "Rename Work",
  );
  await rename.fill("Deep work");
  await rename.press("Enter");
  await expectTree(page, ["Deep work", "Life", "  Errands", "  Home", "  Groceries"]);

  // Reorder with the pointer: Deep work after Life's last row (the bottom band of Groceries).
  await dragRow(page, "Deep work", "Groceries", 0.9);
  await expectTree(page, ["Life", "  Errands", "  Home", "  Groceries", "  Deep work"]);
  // And out again with the keyboard: before Life (Up through every zone to the top).
  const grip = rowOf(page, "Deep work").getByRole("button", { name: "Move Deep work" });
  await grip.focus();
  await page.keyboard.press("Space");
  // The drag starts listening for keys a moment after it begins; presses past the top stay there.
  await page.waitForTimeout(150);
  for (let i = 0; i < 14; i++) await page.keyboard.press("ArrowUp");
  await page.keyboard.press("Space");
  await expectTree(page, ["Deep work", "Life", "  Errands", "  Home", "  Groceries"]);

  // Archive, then undo from the toast.
  await rowMenu(page, "Deep work", "Archive list");
  await page.getByText('Archived "Deep work"').waitFor();
  await page.getByRole("button", { name: "Undo" }).click();
  await expectTree(page, ["Deep work", "Life", "  Errands", "  Home", "  Groceries"]);

  // Archive Groceries for good, then restore it from the archived section.
  await rowMenu(page, "Groceries", "Archive list");
  await expectTree(page, ["Deep work", "Life", "  Errands", "  Home"]);
  const archivedToggle = sidebar(page).getByRole("button", { name: /^Archived/ });
  await archivedToggle.click();
  const archivedRow = sidebar(page).locator(".sb-archived .sb-row", { hasText: "Groceries" });
  await archivedRow.hover();
  await sidebar(page).getByRole("button", { name: "Actions for Groceries" }).click();
  await page.getByRole("menuitem", { name: "Unarchive" }).click();
  await expectTree(page, ["Deep work", "Life", "  Errands", "  Home", "  Groceries"]);
  await archivedToggle.waitFor({ state: "detached" });

  // Delete: a confirmation first; cancelling keeps the list.
  await newList(page, "Scratch");
  await rowMenu(page, "Scratch", "Delete list");
  const question = page.getByRole("alertdialog", { name: "Delete list?" });
  await question.waitFor();
  assert.match(await question.textContent(), /Delete list "Scratch" and everything inside it\?/);
  await question.getByRole("button", { name: "Cancel" }).click();
  await rowOf(page, "Scratch").waitFor();
  await rowMenu(page, "Scratch", "Delete list");
  await page.getByRole("alertdialog", { name: "Delete list?" }).getByRole("button", { name: "Delete list" }).click();
  await expectTree(page, ["Deep work", "Life", "  Errands", "  Home", "  Groceries"]);

  // Collapse the folder, then reload: everything as left, on screen and in the service.
  await sidebar(page).getByRole("button", { name: "Collapse Life" }).click();
  await expectTree(page, ["Deep work", "Life"]);
  await page.reload();
  await sidebar(page).waitFor();
  await expectTree(page, ["Deep work", "Life"]);
  await sidebar(page).getByRole("button", { name: "Expand Life" }).click();
  await expectTree(page, ["Deep work", "Life", "  Errands", "  Home", "  Groceries"]);
  assert.deepEqual(await serviceTree(page), ["Deep work", "Life", "  Errands", "  Home", "  Groceries"]);
});

/**
 * A fresh browser signed in to a new account holding the tree the first journey leaves: Deep work,
 * and the folder Life with Errands, Home and Groceries. Answers the browser.
 */
async function accountWithLists() {
  const { cookie } = await registerUser(service.origin, `sidebar-shots-${Date.now()}@example.com`);
  const [name, value] = cookie.split("=");
  const own = await launchChromium();
  await own.context.addCookies([{ name, value, url: service.origin }]);
  await own.page.goto(`${service.origin}/`);
  await sidebar(own.page).waitFor();
  const deep = await callService(own.page, "POST", "/lists", { name: "Deep work" });
  const life = await callService(own.page, "POST", "/lists", { name: "Life", isFolder: true });
  for (const child of ["Errands", "Home", "Groceries"]) {
    await callService(own.page, "POST", "/lists", { name: child, parentListId: life.id });
  }
  assert.ok(deep.id && life.id, "the lists were made");
  return own;
}

test("the sidebar wide and as a drawer, light and dark", { skip }, async () => {
  const own = await accountWithLists();
  const { page } = own;
  try {
    await shots(page);
  } finally {
    await own.close();
  }
});

async function shots(page) {
  // Some open tasks for the counts, and an archived list for the archived section.
  const roots = await callService(page, "GET", "/lists/tree");
  const byName = new Map();
  const walk = (nodes) => nodes.forEach((n) => (byName.set(n.name, n), walk(n.children)));
  walk(roots);
  const tasks = [["Deep work", 4], ["Errands", 2], ["Inbox", 3]];
  for (const [list, count] of tasks) {
    for (let i = 0; i < count; i++) {
      await callService(page, "POST", "/tasks", {
        id: crypto.randomUUID(),
        title: `${list} task ${i + 1}`,
        listId: byName.get(list).id,
      });
    }
  }

  // For the navigation counts: two tasks due today at noon and one due yesterday (local time of
  // the page), and one flagged as a next action.
  const inbox = byName.get("Inbox").id;
  const dated = await page.evaluate(() => {
    const at = (days) => {
      const day = new Date();
      day.setDate(day.getDate() + days);
      day.setHours(12, 0, 0, 0);
      return day.toISOString();
    };
    return { today: at(0), yesterday: at(-1) };
  });
  const extra = [
    { title: "Due today 1", dueAt: dated.today },
    { title: "Due today 2", dueAt: dated.today },
    { title: "Due yesterday", dueAt: dated.yesterday },
    { title: "Flagged one", isNextAction: true },
  ];
  for (const fields of extra) {
    await callService(page, "POST", "/tasks", { id: crypto.randomUUID(), listId: inbox, ...fields });
  }

  // The cache holds the lists as last read (fresh for minutes); the next change in the sidebar
  // refreshes them, counts included.
  await page.goto(`${service.origin}/lists/${byName.get("Deep work").id}`);
  await sidebar(page).waitFor();
  await newList(page, "Old plans");
  await rowMenu(page, "Old plans", "Archive list");
  // The undo toast goes away by itself after five seconds.
  await page.getByText('Archived "Old plans"').waitFor({ state: "detached", timeout: 15_000 });
  await rowOf(page, "Deep work").getByText("4").waitFor();
  await page.goto(`${service.origin}/lists/${byName.get("Deep work").id}`);
  await rowOf(page, "Life").waitFor();
  await sidebar(page).getByRole("button", { name: /^Archived/ }).click();
  for (const scheme of ["light", "dark"]) {
    await page.emulateMedia({ colorScheme: scheme });
    await page.setViewportSize({ width: 1280, height: 832 });
    await rowOf(page, "Home").hover();
    await settled(page);
    await saveScreenshot(page, `sidebar-wide-${scheme}`);

    await page.setViewportSize({ width: 720, height: 832 });
    await page.getByRole("button", { name: "Open menu" }).click();
    await page.waitForFunction(() => document.querySelector(".frame[data-drawer-open]"));
    await settled(page);
    await saveScreenshot(page, `sidebar-drawer-${scheme}`);
    // Following a link closes the drawer.
    await sidebar(page).getByRole("link", { name: "Errands" }).click();
    await page.waitForFunction(() => !document.querySelector(".frame[data-drawer-open]"));
    await page.goBack();
  }

  // The More group open, and the collapsed rail.
  await page.emulateMedia({ colorScheme: "light" });
  await page.setViewportSize({ width: 1280, height: 832 });
  await sidebar(page).getByRole("button", { name: "More" }).click();
  // The counts are the service's: the same numbers as its filters answer.
  const navCount = (label) =>
    sidebar(page).locator("a", { hasText: label }).locator(".sb-nav__count").textContent();
  const offset = await page.evaluate(() => new Date().getTimezoneOffset());
  for (const [label, filter, expected] of [
    ["Today", "today", 2],
    ["Overdue", "overdue", 1],
    ["Flagged", "next", 1],
  ]) {
    const answered = await callService(page, "GET", `/tasks?tzOffset=${offset}&filter=${filter}`);
    assert.equal(answered.length, expected, `the service's ${filter} filter`);
    assert.equal(await navCount(label), String(expected), `the ${label} count`);
  }
  await sidebar(page).getByRole("link", { name: "Notes" }).hover();
  await saveScreenshot(page, "sidebar-more-light");
  await sidebar(page).getByRole("button", { name: "More" }).click();

  await sidebar(page).getByRole("button", { name: "Hide sidebar" }).click();
  await sidebar(page).getByRole("button", { name: "Show sidebar" }).waitFor();
  await saveScreenshot(page, "sidebar-rail-light");
  await sidebar(page).getByRole("button", { name: "Show sidebar" }).click();
  await rowOf(page, "Life").waitFor();
}
