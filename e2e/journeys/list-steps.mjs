// Steps the list-view journeys share in Chromium (a Playwright page on the service's origin).

import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize } from "node:path";

export const PASSWORD = "correct horse battery";

export const uniqueEmail = (name) =>
  `${name}-${Date.now()}-${Math.floor(Math.random() * 1e6)}@example.com`;

/** Signs up through the sign-in screen and waits for the frame. */
export async function signUp(page, origin, email) {
  await page.goto(`${origin}/`);
  await page.getByRole("textbox", { name: "Email" }).fill(email);
  await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
  await page.getByRole("button", { name: "Sign up" }).click();
  await page.waitForURL(/\/dashboard$/);
}

/** A same-origin JSON call from the page, with the page's session. */
export function api(page, method, path, body) {
  return page.evaluate(
    async ([m, p, b]) => {
      const response = await fetch(`/api${p}`, {
        method: m,
        headers: {
          "x-client-id": "e2e-journeys",
          ...(b === undefined ? {} : { "content-type": "application/json" }),
        },
        body: b === undefined ? undefined : JSON.stringify(b),
      });
      const text = await response.text();
      if (!response.ok) throw new Error(`${m} ${p}: ${response.status} ${text}`);
      return text ? JSON.parse(text) : null;
    },
    [method, path, body],
  );
}

/** Every task of a list as the service has it (completed ones included), depth first. */
export async function serviceTasks(page, listId) {
  const forest = await api(
    page,
    "GET",
    `/tasks/tree?listId=${encodeURIComponent(listId)}&scope=list&includeCompleted=true&includeHidden=true`,
  );
  const out = [];
  const walk = (nodes, depth) => {
    for (const node of nodes) {
      out.push({ ...node, depth });
      walk(node.children ?? [], depth + 1);
    }
  };
  walk(forest, 0);
  return out;
}

/** The task row showing `title` (exactly). */
export function row(page, title) {
  return page.locator(".lv-row").filter({
    has: page.locator(".lv-title__text", { hasText: new RegExp(`^${escape(title)}$`) }),
  });
}

function escape(text) {
  return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

/** The titles of the drawn task rows, top to bottom. */
export function rowTitles(page) {
  return page.locator(".frame-view:not([hidden]) .lv-row .lv-title__text").allTextContents();
}

/** Types into the quick-add box and presses Enter. */
export async function quickAdd(page, text) {
  const box = page.getByRole("textbox", { name: "Add a task", exact: true });
  await box.fill(text);
  await box.press("Enter");
  await row(page, text.trim()).first().waitFor();
}

/** Opens the row's actions menu and picks an item. */
export async function rowAction(page, title, item) {
  await row(page, title).getByRole("button", { name: `Actions for ${title}` }).click();
  await page.getByRole("menuitem", { name: item, exact: true }).click();
}

/** Presses the action button of the toast reading `message`. */
export async function toastAction(page, message, action = "Undo") {
  const toast = page.locator(".toast", { hasText: message }).last();
  await toast.waitFor();
  await toast.getByRole("button", { name: action }).click();
}

/** Waits until `check` (an async function) answers true, polling. */
export async function eventually(check, { timeoutMs = 20000, intervalMs = 200, what = "" } = {}) {
  const deadline = Date.now() + timeoutMs;
  let last;
  for (;;) {
    try {
      last = await check();
      if (last === true) return;
    } catch (error) {
      last = error;
    }
    if (Date.now() > deadline) throw new Error(`timed out ${what}: ${last}`);
    await new Promise((resolve) => setTimeout(resolve, intervalMs));
  }
}

const MIME = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".woff2": "font/woff2",
  ".mp3": "audio/mpeg",
  ".m4a": "audio/mp4",
  ".aac": "audio/aac",
};

/**
 * Cuts the page off from the service: the interface's files come from the built folder (as the
 * desktop host serves them from memory) and every service call fails as if the network were
 * down. Answers the function that lifts it.
 */
export async function cutOffService(context, webDir) {
  const handler = async (route) => {
    const url = new URL(route.request().url());
    if (url.pathname.startsWith("/api/") || url.pathname === "/events") {
      await route.abort("internetdisconnected");
      return;
    }
    let file = normalize(join(webDir, decodeURIComponent(url.pathname)));
    if (!file.startsWith(webDir)) file = join(webDir, "index.html");
    try {
      if (!(await stat(file)).isFile()) file = join(webDir, "index.html");
    } catch {
      file = join(webDir, "index.html");
    }
    await route.fulfill({
      status: 200,
      contentType: MIME[extname(file)] ?? "application/octet-stream",
      body: await readFile(file),
    });
  };
  await context.route("**/*", handler);
  return () => context.unroute("**/*", handler);
}
