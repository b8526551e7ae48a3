// Social sign-in in the real desktop host. The test build's opener is replaced (TUVO_OPEN_COMMAND)
// by a script that plays the system browser: it receives the handoff address, and answers the
// host's loopback listener with an ID token signed by a key the service trusts (its Google JWKS
// file), echoing the host's single-use state. A new account starts onboarding; a returning one
// does not.
import { after, before, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { generateKeyPairSync, sign } from "node:crypto";
import { existsSync } from "node:fs";
import { chmod, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { hostAvailable, launchHost } from "../lib/host.mjs";
import { SERVER_BINARY, startService } from "../lib/service.mjs";
import {
  SIGN_IN_SCREEN,
  pressButton,
  uniqueEmail,
  waitForFrame,
  waitForText,
} from "./auth-host-steps.mjs";

const CLIENT_ID = "tuvo-e2e.apps.example.com";
const KID = "tuvo-e2e-key";
const ONBOARDING_KEY = "tasklist:onboarding:v1";

const available = () => hostAvailable() && existsSync(SERVER_BINARY);
const skip = available() ? false : "the host or the service is not built";

let work;
let service;
let host;
let keys;
const savedEnv = {};

const base64url = (value) =>
  Buffer.from(typeof value === "string" ? value : JSON.stringify(value)).toString("base64url");

function idToken(claims) {
  const now = Math.floor(Date.now() / 1000);
  const header = base64url({ alg: "RS256", typ: "JWT", kid: KID });
  const payload = base64url({
    iss: "https://accounts.google.com",
    aud: CLIENT_ID,
    iat: now,
    exp: now + 600,
    email_verified: true,
    ...claims,
  });
  const signature = sign("sha256", Buffer.from(`${header}.${payload}`), keys.privateKey);
  return `${header}.${payload}.${signature.toString("base64url")}`;
}

// The stand-in browser: logs the address it was given, then answers the loopback listener the
// way the handoff page does after a successful sign-in.
const OPENER = `#!${process.execPath}
const { appendFileSync, readFileSync } = require("node:fs");
const address = new URL(process.argv[2]);
const plan = JSON.parse(readFileSync(process.env.TUVO_E2E_SOCIAL_PLAN, "utf8"));
appendFileSync(plan.log, process.argv[2] + "\\n");
const query = new URLSearchParams({ id_token: plan.token });
if (plan.name) query.set("name", plan.name);
query.set("state", address.searchParams.get("state") ?? "");
const port = address.searchParams.get("port");
fetch("http://127.0.0.1:" + port + "/?" + query).then((r) => r.text()).catch(() => {});
`;

async function writePlan(plan) {
  await writeFile(join(work, "plan.json"), JSON.stringify({ log: join(work, "opened.log"), ...plan }));
}

function setEnv(name, value) {
  if (!(name in savedEnv)) savedEnv[name] = process.env[name];
  process.env[name] = value;
}

before(async () => {
  if (skip) return;
  work = await mkdtemp(join(tmpdir(), "tuvo-social-"));
  keys = generateKeyPairSync("rsa", { modulusLength: 2048 });
  const jwk = { ...keys.publicKey.export({ format: "jwk" }), kid: KID, alg: "RS256", use: "sig" };
  await writeFile(join(work, "jwks.json"), JSON.stringify({ keys: [jwk] }));
  const opener = join(work, "open-browser.cjs");
  await writeFile(opener, OPENER);
  await chmod(opener, 0o755);
  await writeFile(join(work, "opened.log"), "");

  service = await startService({
    web: false,
    env: { TUVO_GOOGLE_CLIENT_ID: CLIENT_ID, TUVO_GOOGLE_JWKS: join(work, "jwks.json") },
  });
  // The host (started by WebKitWebDriver) inherits this environment, and so does its opener.
  setEnv("TUVO_OPEN_COMMAND", opener);
  setEnv("TUVO_E2E_SOCIAL_PLAN", join(work, "plan.json"));
  host = await launchHost({ serviceOrigin: service.origin });
});

after(async () => {
  for (const [name, value] of Object.entries(savedEnv)) {
    if (value === undefined) delete process.env[name];
    else process.env[name] = value;
  }
  await host?.stop();
  await service?.stop();
  if (work) await rm(work, { recursive: true, force: true });
});

const onboardingRecords = (session) =>
  session.executeScript("return JSON.parse(localStorage.getItem(arguments[0]) || 'null');", [
    ONBOARDING_KEY,
  ]);

const signedInUserId = (session) =>
  session.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    window.__TUVO_HOST__.invoke("api_request", {
      method: "GET", url: arguments[0] + "/api/auth/me", headers: {}, body: null,
    }).then((r) => done(JSON.parse(r.body).id), (e) => done("error: " + e));`, [service.origin]);

test("Google sign-in through the system browser; onboarding only for a new account", { skip }, async () => {
  const { session } = host;
  const email = uniqueEmail("social");
  await writePlan({ token: idToken({ sub: `sub-${email}`, email }), name: "Ada Lovelace" });

  await waitForText(session, SIGN_IN_SCREEN);
  await waitForText(session, "Continue with Google");
  await pressButton(session, "Continue with Google");
  assert.equal(await waitForFrame(session, 30000), "/dashboard");
  await waitForText(session, "Ada Lovelace");

  const opened = (await readFile(join(work, "opened.log"), "utf8")).trim().split("\n");
  assert.equal(opened.length, 1);
  const handoff = new URL(opened[0]);
  assert.equal(`${handoff.origin}${handoff.pathname}`, `${service.origin}/desktop-auth`);
  assert.equal(handoff.searchParams.get("provider"), "google");
  assert.match(handoff.searchParams.get("port"), /^\d{1,5}$/);
  assert.match(handoff.searchParams.get("state"), /^[0-9a-f]{64}$/);

  // A new account: onboarding was started for it.
  const userId = await signedInUserId(session);
  const records = await onboardingRecords(session);
  assert.ok(records?.[userId], `onboarding started for ${userId}: ${JSON.stringify(records)}`);
  assert.equal(records[userId].welcomed, false);
  assert.equal(records[userId].dismissed, false);

  // The same person again: a returning account, no onboarding.
  await pressButton(session, "Sign out");
  await waitForText(session, SIGN_IN_SCREEN);
  await session.executeScript("localStorage.removeItem(arguments[0]);", [ONBOARDING_KEY]);
  await waitForText(session, "Continue with Google");
  await pressButton(session, "Continue with Google");
  await waitForFrame(session, 30000);
  assert.equal(await signedInUserId(session), userId);
  assert.equal(await onboardingRecords(session), null);
});
