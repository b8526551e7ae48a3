// `make install` of the desktop program into a staging folder (DESTDIR) under a chosen PREFIX:
// the release host, a freedesktop entry that desktop-file-validate accepts, AppStream metadata
// that appstreamcli accepts, and the icon in every hicolor size at the size its folder names.
import { test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync, readdirSync, statSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { BUILD_DIR, REPO_ROOT } from "../lib/host.mjs";

const settings = JSON.parse(
  readFileSync(join(REPO_ROOT, "build-settings.json"), "utf8"),
);
const APP_ID = settings.applicationId;
const PREFIX = "/opt/tuvo-e2e";
const skip = existsSync(join(BUILD_DIR, "bin", "tuvo"))
  ? false
  : "the release host is not built";

const pngSize = (path) => {
  const png = readFileSync(path);
  return `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`;
};

/** `key=value` lines of a desktop entry's main group. */
function desktopEntry(text) {
  const entry = {};
  for (const line of text.split("\n")) {
    const at = line.indexOf("=");
    if (at > 0) entry[line.slice(0, at)] = line.slice(at + 1);
  }
  return entry;
}

test(
  "make install stages a valid desktop entry, metadata and icon set",
  { skip },
  async () => {
    const destdir = await mkdtemp(join(tmpdir(), "tuvo-install-"));
    try {
      execFileSync(
        "make",
        [
          "-s",
          "install",
          `DESTDIR=${destdir}`,
          `PREFIX=${PREFIX}`,
          `BUILD=${BUILD_DIR}`,
        ],
        { cwd: REPO_ROOT, stdio: "pipe" },
      );
      const root = join(destdir, PREFIX);
      const program = join(root, "bin", "tuvo");
      assert.ok(statSync(program).mode & 0o111, "the program is executable");

      const desktopFile = join(
        root,
        "share",
        "applications",
        `${APP_ID}.desktop`,
      );
      execFileSync("desktop-file-validate", [desktopFile], { stdio: "pipe" });
      const entry = desktopEntry(readFileSync(desktopFile, "utf8"));
      assert.equal(entry.Name, settings.productName);
      assert.equal(
        entry.Exec,
        `${PREFIX}/bin/tuvo`,
        "the entry names the program where it runs",
      );
      assert.equal(entry.Icon, APP_ID);
      assert.equal(
        entry.StartupWMClass,
        APP_ID,
        "the window is matched to its entry",
      );

      const metainfo = join(
        root,
        "share",
        "metainfo",
        `${APP_ID}.metainfo.xml`,
      );
      execFileSync("appstreamcli", ["validate", "--no-net", metainfo], {
        stdio: "pipe",
      });
      const metadata = readFileSync(metainfo, "utf8");
      assert.match(
        metadata,
        new RegExp(`<id>${APP_ID.replaceAll(".", "\\.")}</id>`),
      );
      assert.match(
        metadata,
        new RegExp(`<launchable type="desktop-id">${APP_ID}\\.desktop<`),
      );
      assert.match(
        metadata,
        new RegExp(`<release version="${settings.hostVersion}"`),
      );

      const theme = join(root, "share", "icons", "hicolor");
      const sizes = readdirSync(theme).filter((dir) => dir !== "scalable");
      assert.deepEqual(
        sizes.sort((a, b) => parseInt(a) - parseInt(b)),
        [
          "16x16",
          "24x24",
          "32x32",
          "48x48",
          "64x64",
          "128x128",
          "256x256",
          "512x512",
        ],
      );
      for (const size of sizes) {
        assert.equal(pngSize(join(theme, size, "apps", `${APP_ID}.png`)), size);
      }
      assert.match(
        readFileSync(join(theme, "scalable", "apps", `${APP_ID}.svg`), "utf8"),
        /<svg/,
      );
    } finally {
      await rm(destdir, { recursive: true, force: true });
    }
  },
);
