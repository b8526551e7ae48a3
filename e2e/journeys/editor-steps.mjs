// Steps the task editor's Chromium journeys share.

import { PASSWORD, api, eventually, row } from "./list-steps.mjs";

/** The editor column. */
export const panel = (page) => page.getByRole("complementary", { name: "Task editor" });

/** The editor's title field. */
export const titleField = (page) => panel(page).getByRole("textbox", { name: "Title" });

/** The editor's description text area. */
export const descriptionField = (page) => panel(page).getByRole("textbox", { name: "Description" });

/** Presses a list row beside its title (which opens its task in the editor). */
export async function pressRow(page, title) {
  const main = row(page, title).locator(".lv-row__main");
  const box = await main.boundingBox();
  await main.click({
    position: { x: box.width - 6, y: Math.min(10, box.height / 2) },
  });
}

/** Opens the task of a list row and waits for the editor to show it. */
export async function openRow(page, title) {
  await pressRow(page, title);
  await waitForTitle(page, title);
}

/** Waits until the editor shows the task titled `title`. */
export async function waitForTitle(page, title) {
  await titleField(page).waitFor();
  await eventually(async () => (await titleField(page).inputValue()) === title, {
    what: `for the editor to show "${title}"`,
  });
}

/** Opens a section of the editor (a header button whose name starts with `title`). */
export async function openSection(page, title) {
  const toggle = panel(page)
    .getByRole("button", { name: new RegExp(`^${title}`) })
    .first();
  if ((await toggle.getAttribute("aria-expanded")) !== "true") await toggle.click();
}

/** Signs in an existing account through the sign-in screen. */
export async function signIn(page, origin, email) {
  await page.goto(`${origin}/`);
  await page.getByRole("button", { name: /Already have an account/ }).click();
  await page.getByRole("textbox", { name: "Email" }).fill(email);
  await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
  await page.getByRole("button", { name: "Log in", exact: true }).click();
  await page.waitForURL(/\/dashboard$/);
}

/** A task as the service has it, read from inside the page. */
export const serviceTask = (page, id) => api(page, "GET", `/tasks/${id}`);

/** Waits until the service's record of the task passes `check`. */
export async function serviceHas(page, id, check, what) {
  await eventually(async () => check(await serviceTask(page, id)), {
    timeoutMs: 30000,
    what,
  });
}

/** The task as the service has it, read with the page's session from outside the page (for
 * when the page cannot reach the service). */
export async function serviceTaskFromNode(context, origin, id, path = "") {
  const cookies = await context.cookies(origin);
  const cookie = cookies.map((c) => `${c.name}=${c.value}`).join("; ");
  const response = await fetch(`${origin}/api/tasks/${encodeURIComponent(id)}${path}`, {
    headers: { cookie },
  });
  return response.json();
}

/** Sets the theme through the stored settings and reloads. */
export async function useTheme(page, theme) {
  await page.evaluate((value) => {
    const stored = JSON.parse(localStorage.getItem("tasklist:settings") || "{}");
    localStorage.setItem("tasklist:settings", JSON.stringify({ ...stored, theme: value }));
  }, theme);
  await page.reload();
}
