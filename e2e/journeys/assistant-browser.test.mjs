// The assistant in Chromium against the real service, which has no language model configured:
// a new user opens Tuvo, agrees to the disclosure, asks it to "add buy milk tomorrow 9am to
// #errands", and gets the task, filed and due, as a card whose Open opens the task editor on it.
// Then asks it to delete the task, which waits for approval, and approves.
import { test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { saveScreenshot } from "../lib/chromium.mjs";
import { serviceWithFreshBrowsers } from "../lib/fresh-browsers.mjs";
import { api, eventually, serviceTasks, signUp, uniqueEmail } from "./list-steps.mjs";

const run = serviceWithFreshBrowsers({ endShots: "assistant-end" });
const { skip } = run;

/** Local wall-clock facts of an instant, in the page's zone (the same machine as this process). */
function local(iso) {
  const d = new Date(iso);
  return [d.getFullYear(), d.getMonth(), d.getDate(), d.getHours(), d.getMinutes()];
}

test("ask Tuvo to add a task: disclosure, the task filed and due, its card opens the editor", { skip }, async () => {
  const { page } = run.browser;
  await signUp(page, run.service.origin, uniqueEmail("assistant"));
  const errands = await api(page, "POST", "/lists", { name: "Errands" });

  const launcher = page.getByRole("button", { name: "Ask Tuvo" });
  await launcher.click();
  const panel = page.getByRole("dialog", { name: "Tuvo assistant" });
  await panel.getByRole("heading", { name: "Before we chat" }).waitFor();
  assert.equal(await panel.getByRole("textbox").count(), 0, "no composer before consent");
  await saveScreenshot(page, "assistant-disclosure");
  await panel.getByRole("button", { name: "Agree & continue" }).click();

  const box = panel.getByRole("textbox", { name: "Message Tuvo" });
  await box.waitFor();
  const answered = page.waitForResponse(
    (r) => r.url().endsWith("/api/ai/chat") && r.request().method() === "POST",
  );
  await box.fill("add buy milk tomorrow 9am to #errands");
  await box.press("Enter");
  const answer = await (await answered).json();
  assert.equal(answer.changed, true, JSON.stringify(answer));

  const open = panel.getByRole("button", { name: "Open task buy milk" });
  await open.waitFor();
  await panel.getByText("Added").first().waitFor();
  const [task] = await serviceTasks(page, errands.id);
  assert.equal(task.title, "buy milk");
  const tomorrow = new Date();
  tomorrow.setDate(tomorrow.getDate() + 1);
  assert.deepEqual(local(task.dueAt), [
    tomorrow.getFullYear(),
    tomorrow.getMonth(),
    tomorrow.getDate(),
    9,
    0,
  ]);
  const card = panel.locator(`[data-task-id="${task.id}"]`);
  assert.match(await card.textContent(), /Tomorrow · Errands/);
  await saveScreenshot(page, "assistant-task-card");

  // Open: the editor controller is asked to open that task.
  await open.click();
  const editor = page.locator(`aside[aria-label="Task editor"][data-task-id="${task.id}"]`);
  await editor.waitFor();

  // A delete waits for approval, then runs.
  await box.fill("delete buy milk");
  await box.press("Enter");
  const proposal = panel.getByRole("group", { name: "Proposed changes" });
  await proposal.getByText('Delete task "buy milk"').waitFor();
  assert.equal((await serviceTasks(page, errands.id)).length, 1, "nothing deleted yet");
  await proposal.getByRole("button", { name: "Confirm" }).click();
  await proposal.getByText("Confirmed").waitFor();
  await eventually(async () => (await serviceTasks(page, errands.id)).length === 0, {
    what: "for the approved delete to reach the service",
  });
  await panel.getByText('Deleted task "buy milk"').waitFor();
  // The transcript has scrolled to its end.
  await page.waitForFunction(() => {
    const log = document.querySelector(".tuvo-transcript");
    return log && log.scrollTop + log.clientHeight >= log.scrollHeight - 2;
  });
  await saveScreenshot(page, "assistant-approved");
});
