// Sign-in in the real desktop host: sign in through the screen; restart with the service stopped
// and see the frame painted from the offline snapshot; start the service again and see the
// session kept by the host's cookie jar; sign out; restart and see the sign-in screen with
// nothing of the previous user restored.
import { after, before, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { hostAvailable, launchHost } from "../lib/host.mjs";
import { SERVER_BINARY, registerUser, startService } from "../lib/service.mjs";
import {
  PASSWORD,
  SIGN_IN_SCREEN,
  logInThroughScreen,
  pressButton,
  readSnapshot,
  uniqueEmail,
  waitForFrame,
  waitForSnapshotUser,
  waitForText,
} from "./auth-host-steps.mjs";

const available = () => hostAvailable() && existsSync(SERVER_BINARY);
const skip = available() ? false : "the host or the service is not built";

let dataHome;
let service;
let host;

before(async () => {
  if (skip) return;
  dataHome = await mkdtemp(join(tmpdir(), "tuvo-auth-host-"));
});

after(async () => {
  await host?.stop();
  await service?.stop();
  if (service) await rm(service.dataDir, { recursive: true, force: true });
  if (dataHome) await rm(dataHome, { recursive: true, force: true });
});

async function restartHost(serviceOrigin) {
  await host?.close();
  host = await launchHost({ serviceOrigin, dataHome });
  return host.session;
}

/** The service's answer to GET /auth/me through the interface's own request layer. */
function meThroughHost(session) {
  return session.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    window.__tuvoProtocol.api.me().then(
      (user) => done({ email: user.email }),
      (error) => done({ status: error.status }));`);
}

test("signed in across restarts by the cookie jar; signed out leaves nothing", { skip }, async () => {
  service = await startService({ web: false });
  const email = uniqueEmail("host");
  await registerUser(service.origin, email, PASSWORD);

  let session = await restartHost(service.origin);
  await logInThroughScreen(session, email);
  assert.equal(await waitForFrame(session), "/dashboard");
  await waitForText(session, email);
  await waitForSnapshotUser(session, email);
  // The request layer's test hook, for asking the service directly after the next restarts.
  await session.executeScript('localStorage.setItem("tuvo:debug-protocol", "1");');

  // The service is down: the frame still paints, from the offline snapshot.
  const origin = service.origin;
  await host.close();
  await service.stop({ keepData: true });
  session = await restartHost(origin);
  await waitForFrame(session);
  await waitForText(session, email);
  assert.equal(
    await session.executeScript('return document.body.innerText.includes("Loading…");'),
    false,
  );

  // The service is back (on a new port): the jar's session cookie still signs us in.
  service = await startService({ web: false, dataDir: service.dataDir });
  session = await restartHost(service.origin);
  await waitForFrame(session);
  assert.deepEqual(await meThroughHost(session), { email });

  await pressButton(session, "Sign out");
  await waitForText(session, SIGN_IN_SCREEN);
  await waitForSnapshotUser(session, null);

  session = await restartHost(service.origin);
  await waitForText(session, SIGN_IN_SCREEN);
  assert.deepEqual(await meThroughHost(session), { status: 401 });
  const entries = await readSnapshot(session);
  assert.ok(
    entries === null || entries.every((entry) => entry.key[0] === "me" && entry.me === null),
    `only "signed out" may be stored: ${JSON.stringify(entries)}`,
  );
  assert.equal(
    await session.executeScript("return document.body.innerText.includes(arguments[0]);", [email]),
    false,
  );
});
