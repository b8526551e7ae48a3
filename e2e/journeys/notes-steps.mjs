// Steps the notes journeys share in Chromium.

import { api } from "./list-steps.mjs";

/** Opens the notes page and waits for the vault. */
export async function openNotes(page, origin, query = "") {
  await page.goto(`${origin}/notes${query}`);
  await page.getByRole("complementary", { name: "Notes" }).waitFor();
}

/** The vault row of the note titled `title`. */
export function noteRow(page, title) {
  return page.locator(".nv-note").filter({
    has: page.locator(".nv-note-title", {
      hasText: new RegExp(`^${escape(title)}$`),
    }),
  });
}

/** The rich editor's editable surface. */
export function editorSurface(page) {
  return page.locator(".rne-surface");
}

/** The open note's title field. */
export function titleField(page) {
  return page.getByRole("textbox", { name: "Title", exact: true });
}

/** Waits until the save indicator says the draft reached the service. */
export async function waitSaved(page) {
  await page.locator(".np-saved", { hasText: /^Saved / }).waitFor();
}

/** The service's copy of the note titled `title` (active or archived). */
export async function serviceNote(page, title) {
  for (const archived of [false, true]) {
    const rows = await api(
      page,
      "GET",
      `/notes${archived ? "?archived=true" : ""}`,
    );
    const row = rows.find((r) => r.title === title);
    if (row) return api(page, "GET", `/notes/${row.id}`);
  }
  return null;
}

function escape(text) {
  return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}
