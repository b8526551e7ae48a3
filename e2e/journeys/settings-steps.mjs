// Steps the settings journeys share: opening the page and a group, choosing files for an upload
// control, and reading the workspace as its export gives it.

import { api } from "./list-steps.mjs";

/** Opens "/settings" and waits for its groups. */
export async function openSettings(page, origin) {
  await page.goto(`${origin}/settings`);
  await page.getByRole("heading", { name: "Settings", level: 1 }).waitFor();
}

/** Opens the group titled `title` (a no-op when it is open). */
export async function openGroup(page, title) {
  const head = page.locator(".st-group__head").filter({
    has: page.locator(".st-group__title", {
      hasText: new RegExp(`^${escape(title)}$`),
    }),
  });
  if ((await head.getAttribute("aria-expanded")) !== "true") await head.click();
  await page.waitForFunction(
    (t) =>
      [...document.querySelectorAll(".st-group__head")].some(
        (h) =>
          h.querySelector(".st-group__title")?.textContent === t &&
          h.getAttribute("aria-expanded") === "true",
      ),
    title,
  );
}

/** The import source's region ("Todoist", "Obsidian", …). */
export function source(page, name) {
  return page.getByRole("region", { name, exact: true });
}

/** Chooses `files` (paths, a folder, or {name, mimeType, buffer}) for the upload control `label`. */
export async function choose(page, label, files) {
  await page.getByLabel(label, { exact: true }).setInputFiles(files);
}

/** The workspace as GET /export.json gives it. */
export function workspace(page) {
  return api(page, "GET", "/export.json");
}

/** The document with ids replaced by their places of first appearance, the export time left out. */
export function withoutIds(document) {
  const names = new Map();
  const name = (id) => {
    if (typeof id !== "string") return id;
    if (!names.has(id)) names.set(id, `#${names.size + 1}`);
    return names.get(id);
  };
  const copy = structuredClone(document);
  delete copy.exportedAt;
  for (const l of copy.lists) l.id = name(l.id);
  for (const s of copy.statuses) s.id = name(s.id);
  for (const t of copy.tasks) t.id = name(t.id);
  for (const l of copy.lists) l.parentListId = name(l.parentListId);
  for (const s of copy.statuses) s.listId = name(s.listId);
  for (const t of copy.tasks) {
    t.listId = name(t.listId);
    t.parentTaskId = name(t.parentTaskId);
    t.statusId = name(t.statusId);
  }
  return copy;
}

function escape(text) {
  return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}
