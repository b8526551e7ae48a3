// Sign-in in Chromium against the real service, which serves the built interface: sign up and
// land in the frame, sign out, sign in; the service's own message for a wrong password; the
// account-deleted notice; a password reset and an address verification from the links in the
// service's mail folder; the handoff page refusing an address it was not opened with.
//
// TUVO_E2E_WEB may name another folder with the built interface (default client/dist).
import { after, before, beforeEach, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { launchChromium, saveScreenshot } from "../lib/chromium.mjs";
import { existsSync } from "node:fs";
import { SERVER_BINARY, registerUser, startService } from "../lib/service.mjs";

const PASSWORD = "correct horse battery";

let service;
let browser;

const serviceAvailable = () => existsSync(SERVER_BINARY);

before(async () => {
  if (!serviceAvailable()) return;
  service = await startService({ web: process.env.TUVO_E2E_WEB || undefined });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await service?.stop();
});

beforeEach(async () => {
  await browser?.context.clearCookies();
});

const skip = () => (serviceAvailable() ? false : "tuvo-server is not built");
const uniqueEmail = (name) => `${name}-${Date.now()}-${Math.floor(Math.random() * 1e6)}@example.com`;

const emailBox = (page) => page.getByRole("textbox", { name: "Email" });
const passwordBox = (page) => page.getByLabel("Password", { exact: true });
const signInScreen = (page) => page.getByRole("heading", { name: /Get your day/ });
const frame = (page) => page.getByRole("navigation", { name: "Main" });

async function open(page, path = "/") {
  await page.goto(`${service.origin}${path}`);
}

async function logIn(page, email, password) {
  await page.getByRole("button", { name: /Already have an account/ }).click();
  await emailBox(page).fill(email);
  await passwordBox(page).fill(password);
  await page.getByRole("button", { name: "Log in", exact: true }).click();
}

/** The path and query of a mailed link, on this run's service. */
function onService(link) {
  const url = new URL(link);
  return `${url.pathname}${url.search}`;
}

test("sign up, land in the frame, sign out, sign in again", { skip: skip() }, async () => {
  const { page } = browser;
  const email = uniqueEmail("ada");
  await open(page);
  await signInScreen(page).waitFor();
  await saveScreenshot(page, "auth-browser-sign-up");

  await emailBox(page).fill(email);
  await passwordBox(page).fill(PASSWORD);
  await page.getByRole("button", { name: "Sign up" }).click();
  await page.waitForURL(/\/dashboard$/);
  await frame(page).waitFor();
  assert.ok(await page.getByText(email).isVisible(), "the frame names the signed-in user");

  await page.getByRole("button", { name: "Sign out" }).click();
  await signInScreen(page).waitFor();
  assert.equal(new URL(page.url()).pathname, "/");
  assert.equal(await frame(page).count(), 0);

  await logIn(page, email, PASSWORD);
  await page.waitForURL(/\/dashboard$/);
  await frame(page).waitFor();
  await saveScreenshot(page, "auth-browser-frame");
});

test("a wrong password shows the service's message", { skip: skip() }, async () => {
  const { page } = browser;
  const email = uniqueEmail("grace");
  await registerUser(service.origin, email, PASSWORD);
  const answer = await fetch(`${service.origin}/api/auth/login`, {
    method: "POST",
    headers: { "content-type": "application/json", "x-client-id": "e2e-journeys" },
    body: JSON.stringify({ email, password: "not the password" }),
  });
  const expected = (await answer.json()).error.message;
  assert.ok(expected, "the service explains a refused sign-in");

  await open(page);
  await logIn(page, email, "not the password");
  const alert = page.getByRole("alert");
  await alert.waitFor();
  assert.equal((await alert.textContent()).trim(), expected);
  assert.equal(await frame(page).count(), 0);
});

test("a blank password and a bad address are refused before any request", { skip: skip() }, async () => {
  const { page } = browser;
  const sent = [];
  const listen = (request) => {
    if (request.url().includes("/api/auth/register")) sent.push(request.url());
  };
  page.on("request", listen);
  try {
    await open(page);
    await emailBox(page).fill("someone@example.com");
    await passwordBox(page).fill("   ");
    await page.getByRole("button", { name: "Sign up" }).click();
    await page.getByText("Password cannot be blank or only spaces.").waitFor();

    await emailBox(page).fill("someone@localhost");
    await passwordBox(page).fill(PASSWORD);
    await page.getByRole("button", { name: "Sign up" }).click();
    await page.getByText("Please enter a valid email address.").waitFor();
    assert.deepEqual(sent, []);
  } finally {
    page.off("request", listen);
  }
});

test("?account-deleted=1 shows its notice once and leaves the address", { skip: skip() }, async () => {
  const { page } = browser;
  await open(page, "/?account-deleted=1");
  await page.getByText("Your account has been deleted successfully.").waitFor();
  await page.waitForFunction(() => !location.search.includes("account-deleted"));
  assert.ok(await page.getByRole("button", { name: "Log in", exact: true }).isVisible());

  await page.reload();
  await signInScreen(page).waitFor();
  assert.equal(await page.getByText("Your account has been deleted successfully.").count(), 0);
});

test("a reset link from the mail folder sets a new password", { skip: skip() }, async () => {
  const { page } = browser;
  const email = uniqueEmail("reset");
  await registerUser(service.origin, email, PASSWORD);

  await open(page);
  await page.getByRole("button", { name: /Already have an account/ }).click();
  await page.getByRole("button", { name: "Forgot password?" }).click();
  await page.getByRole("heading", { name: "Reset your password" }).waitFor();
  await emailBox(page).fill(email);
  await page.getByRole("button", { name: "Send reset link" }).click();
  await page.getByText("If an account exists for that address").waitFor();

  const link = await service.latestLink(email, "/reset-password");
  assert.ok(link, "the service mailed a reset link");
  await open(page, onService(link));
  await page.getByRole("heading", { name: "Choose a new password" }).waitFor();
  const fresh = "a brand new secret";
  await page.getByLabel("New password", { exact: true }).fill(fresh);
  await page.getByLabel("Confirm new password").fill(fresh);
  await page.getByRole("button", { name: "Reset password" }).click();
  await page.getByRole("heading", { name: "Password updated" }).waitFor();

  await page.getByRole("button", { name: "Go to sign in" }).click();
  await signInScreen(page).waitFor();
  await logIn(page, email, fresh);
  await frame(page).waitFor();
});

test("a verify link confirms the address", { skip: skip() }, async () => {
  const { page } = browser;
  const email = uniqueEmail("verify");
  const { user } = await registerUser(service.origin, email, PASSWORD);
  assert.equal(user.emailVerified, false);

  const link = await service.latestLink(email, "/verify-email");
  assert.ok(link, "the service mailed a verification link");
  await open(page, onService(link));
  await page.getByRole("heading", { name: "Email confirmed" }).waitFor();

  const login = await fetch(`${service.origin}/api/auth/login`, {
    method: "POST",
    headers: { "content-type": "application/json", "x-client-id": "e2e-journeys" },
    body: JSON.stringify({ email, password: PASSWORD }),
  });
  assert.equal((await login.json()).emailVerified, true);

  // The token is single-use: the same link again is refused.
  await open(page, onService(link));
  await page.getByRole("heading", { name: "Couldn't verify" }).waitFor();
});

test("the handoff page refuses an address the desktop app did not make", { skip: skip() }, async () => {
  const { page } = browser;
  for (const query of ["?provider=google&port=12a", "?provider=github&port=5000", ""]) {
    await open(page, `/desktop-auth${query}`);
    await page.getByText("This page can only be opened by the Tuvo desktop app.").waitFor();
  }
});
