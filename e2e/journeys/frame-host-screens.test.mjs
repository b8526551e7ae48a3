// Screenshots from the real desktop host: the sign-in screen and the empty frame, wide (1280 px)
// and narrow (720 px), light and dark, saved to $TUVO_ARTIFACTS as frame-host-<screen>-<width>-
// <scheme>.png.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { saveArtifact } from "../lib/chromium.mjs";
import { hostAvailable, launchHost } from "../lib/host.mjs";
import { SERVER_BINARY, registerUser, startService } from "../lib/service.mjs";
import {
  PASSWORD,
  SIGN_IN_SCREEN,
  logInThroughScreen,
  uniqueEmail,
  waitForFrame,
  waitForText,
} from "./auth-host-steps.mjs";


const available = () => hostAvailable() && existsSync(SERVER_BINARY);
const skip = available() ? false : "the host or the service is not built";
const WIDTHS = [1280, 720];
const SCHEMES = ["light", "dark"];

let service;
let host;

before(async () => {
  if (skip) return;
  service = await startService({ web: false });
  host = await launchHost({ serviceOrigin: service.origin });
});

after(async () => {
  await host?.stop();
  await service?.stop();
});

/** Chooses the colour scheme through the settings record and reloads the interface. */
async function useScheme(session, scheme, ready) {
  await session.executeScript(
    `const stored = JSON.parse(localStorage.getItem("tasklist:settings") || "{}");
     localStorage.setItem("tasklist:settings", JSON.stringify({ ...stored, theme: arguments[0] }));
     location.reload();`,
    [scheme],
  );
  await session.waitFor("return document.documentElement.dataset.theme === arguments[0];", {
    args: [scheme],
  });
  await ready();
}

async function shoot(session, name, ready) {
  for (const scheme of SCHEMES) {
    for (const width of WIDTHS) {
      await session.setWindowRect({ width, height: 832 });
      await useScheme(session, scheme, ready);
      const innerWidth = await session.executeScript("return window.innerWidth;");
      assert.ok(Math.abs(innerWidth - width) <= 16, `window ${innerWidth} px wide, not ${width}`);
      // Let the splash fade and the fonts settle.
      await session.waitFor('return !document.getElementById("boot-splash");');
      // Shown images have finished decoding, so the logo is in the picture.
      await session.waitFor(
        "return [...document.images].every((i) => !i.offsetParent || (i.complete && i.naturalWidth > 0));",
      );
      await new Promise((resolve) => setTimeout(resolve, 600));
      await saveArtifact(`frame-host-${name}-${width}-${scheme}`, await session.screenshot());
    }
  }
}

test("sign-in screen and empty frame, wide and narrow, light and dark", { skip }, async () => {
  const { session } = host;
  const email = uniqueEmail("screens");
  await registerUser(service.origin, email, PASSWORD);

  await shoot(session, "sign-in", () => waitForText(session, SIGN_IN_SCREEN));

  await logInThroughScreen(session, email);
  await waitForFrame(session);
  await shoot(session, "frame", () => waitForFrame(session));
});
