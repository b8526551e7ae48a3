// Downloads through the real desktop host (WebKitWebDriver): "Download all my data" on the
// settings page and the notes page's ZIP export are saved into the downloads folder byte for byte
// as the service sent them (SHA-256 of the saved file and of the answer the service gave, seen
// by a recording proxy in between), and the ZIP passes `unzip -t`; the Apple Notes exporter comes
// from the host's own assets as it is in the repository.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { existsSync } from "node:fs";
import {
  mkdtemp,
  readdir,
  readFile,
  rm,
  stat,
  writeFile,
} from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { saveArtifact } from "../lib/chromium.mjs";
import { REPO_ROOT, hostAvailable, launchHost } from "../lib/host.mjs";
import { after, before, test } from "../lib/journey.mjs";
import { startRecordingProxy } from "../lib/recording-proxy.mjs";
import { SERVER_BINARY, startService } from "../lib/service.mjs";
import {
  PASSWORD,
  pressButton,
  typeInto,
  uniqueEmail,
  waitForFrame,
  waitForText,
} from "./auth-host-steps.mjs";

const skip =
  hostAvailable() && existsSync(SERVER_BINARY)
    ? false
    : "the host or the service is not built";

let service;
let proxy;
let host;
let scratch;

before(async () => {
  if (skip) return;
  scratch = await mkdtemp(join(tmpdir(), "tuvo-settings-host-"));
});

after(async () => {
  await host?.stop();
  await proxy?.stop();
  await service?.stop();
  if (scratch) await rm(scratch, { recursive: true, force: true });
});

const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");

/** Calls `api.<name>(...args)` through the interface's request layer (the host's transport). */
function callApi(session, name, args = []) {
  return session.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.__tuvoProtocol.api[arguments[0]](...arguments[1]).then(
       (value) => done({ value }), (error) => done({ error: String(error.message) }));`,
    [name, args],
  );
}

/** Waits for `name` in the downloads folder, whole: present, no partial file beside it, size steady. */
async function downloaded(folder, name, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  let last = -1;
  for (;;) {
    const files = await readdir(folder);
    if (
      files.includes(name) &&
      !files.some((f) => f.startsWith(name) && f !== name)
    ) {
      const size = (await stat(join(folder, name))).size;
      if (size > 0 && size === last) return readFile(join(folder, name));
      last = size;
    }
    if (Date.now() > deadline)
      throw new Error(`no ${name} in ${folder}: ${files.join(", ")}`);
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}

async function until(what, check, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  while (!(await check())) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

async function clickButton(session, label) {
  await session.waitFor(
    `return [...document.querySelectorAll("button")].some((b) => b.textContent.trim() === arguments[0] && !b.disabled);`,
    { args: [label] },
  );
  await session.executeScript(
    `[...document.querySelectorAll("button")].find((b) => b.textContent.trim() === arguments[0]).click();`,
    [label],
  );
}

test(
  "the account export and the notes ZIP are saved through the host byte for byte",
  { skip },
  async () => {
    service = await startService({ web: false });
    proxy = await startRecordingProxy({
      target: service.origin,
      record: (path) =>
        path === "/api/account-export.json" || path === "/api/notes/export.zip",
    });
    const downloads = join(scratch, "Downloads");
    const config = join(scratch, "config");
    execFileSync("mkdir", ["-p", downloads, config]);
    await writeFile(
      join(config, "user-dirs.dirs"),
      `XDG_DOWNLOAD_DIR="${downloads}"\n`,
    );
    host = await launchHost({
      serviceOrigin: proxy.origin,
      dataHome: join(scratch, "data"),
      env: { XDG_CONFIG_HOME: config },
    });
    const session = host.session;

    await waitForText(session, "under control");
    await typeInto(
      session,
      'input[name="email"]',
      uniqueEmail("settings-host"),
    );
    await typeInto(session, 'input[name="password"]', PASSWORD);
    await pressButton(session, "Sign up");
    assert.equal(await waitForFrame(session), "/dashboard");
    await session.executeScript(
      'localStorage.setItem("tuvo:debug-protocol", "1"); location.reload();',
    );
    await session.waitFor(
      "return !!window.__tuvoProtocol && !!document.querySelector('nav');",
    );

    // Something to export, with text a lossy path would spoil.
    for (const [title, content, folder] of [
      ["Plan ✓", "# Ünïcode\n\n- 🚀 launch", "Work"],
      ["Journal", "See [[Plan ✓]]", ""],
    ]) {
      const created = await callApi(session, "createNote", [
        { title, content, folder, contextTags: [] },
      ]);
      assert.ok(created.value, JSON.stringify(created));
    }
    const task = await callApi(session, "createTask", [
      { title: "Pack the bags ✈" },
    ]);
    assert.ok(task.value, JSON.stringify(task));

    // "Download all my data" on the settings page.
    await session.executeScript(
      `history.pushState({}, "", "/settings"); dispatchEvent(new PopStateEvent("popstate"));`,
    );
    await session.waitFor(
      `return [...document.querySelectorAll(".st-group__title")].some((t) => t.textContent === "Backup");`,
    );
    await session.executeScript(
      `[...document.querySelectorAll(".st-group__head")].find((h) => h.querySelector(".st-group__title").textContent === "Backup").click();`,
    );
    await clickButton(session, "Download all my data");
    await until("the account export's answer", () =>
      proxy.bodies.has("/api/account-export.json"),
    );
    const [answer] = proxy.bodies.get("/api/account-export.json");
    const filename = /filename="([^"]+)"/.exec(
      answer.headers["content-disposition"],
    )[1];
    assert.match(filename, /^tuvo-account-\d{4}-\d{2}-\d{2}\.json$/);
    const saved = await downloaded(downloads, filename);
    assert.equal(sha256(saved), sha256(answer.body));
    const document = JSON.parse(saved.toString("utf8"));
    assert.equal(document.format, "tuvo-account");
    assert.ok(
      document.notes.some(
        (n) => n.title === "Plan ✓" && n.content.includes("🚀"),
      ),
    );
    assert.equal(document.workspace.tasks[0].title, "Pack the bags ✈");
    await saveArtifact("settings-host-backup", await session.screenshot());

    // The Apple Notes exporter, from the host's own assets.
    await session.executeScript(
      `[...document.querySelectorAll(".st-group__head")].find((h) => h.querySelector(".st-group__title").textContent === "Import & transfer").click();
     document.querySelector('section[aria-label="Apple Notes"] details').open = true;`,
    );
    await clickButton(session, "Download Mac exporter");
    const script = await downloaded(downloads, "Export-Apple-Notes.command");
    assert.equal(
      sha256(script),
      sha256(
        await readFile(join(REPO_ROOT, "assets", "Export-Apple-Notes.command")),
      ),
    );

    // The notes page's ZIP export.
    await session.executeScript(
      `history.pushState({}, "", "/notes"); dispatchEvent(new PopStateEvent("popstate"));`,
    );
    await clickButton(session, "Export all notes (.zip)");
    await until("the notes ZIP's answer", () =>
      proxy.bodies.has("/api/notes/export.zip"),
    );
    const [zip] = proxy.bodies.get("/api/notes/export.zip");
    const archive = await downloaded(downloads, "Notes.zip");
    assert.equal(sha256(archive), sha256(zip.body));
    execFileSync("unzip", ["-tq", join(downloads, "Notes.zip")]);
    assert.deepEqual(
      execFileSync("unzip", ["-Z1", join(downloads, "Notes.zip")])
        .toString()
        .trim()
        .split("\n")
        .sort(),
      ["Journal.md", "Work/Plan ✓.md"],
    );
  },
);
