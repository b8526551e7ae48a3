// Starts the real tuvo-server for end-to-end journeys: an ephemeral port, a fresh data folder,
// the built interface served at "/", the minimum password-hash cost.
//
//   const service = await startService();
//   await page.goto(service.origin + "/");
//   const link = await service.latestLink("ada@example.com", "/reset-password");
//   await service.stop();
import { spawn } from "node:child_process";
import { mkdtemp, readdir, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { registerService } from "./journey.mjs";

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const BUILD_DIR = process.env.TUVO_BUILD_DIR ?? path.join(REPO, "build");
const START_TIMEOUT_MS = 30_000;
const STOP_TIMEOUT_MS = 10_000;

export const SERVER_BINARY = path.join(BUILD_DIR, "bin", "tuvo-server");
export const CLIENT_DIST = path.join(REPO, "client", "dist");

function launch(args, env, logLines) {
  return new Promise((resolve, reject) => {
    const child = spawn(SERVER_BINARY, args, {
      env: { ...process.env, ...env },
      stdio: ["ignore", "pipe", "pipe"],
    });
    let stdout = "";
    let settled = false;
    const timer = setTimeout(() => {
      if (settled) return;
      settled = true;
      child.kill("SIGKILL");
      reject(
        new Error(`tuvo-server did not start within ${START_TIMEOUT_MS} ms\n${logLines.join("")}`),
      );
    }, START_TIMEOUT_MS);
    child.stderr.setEncoding("utf8");
    child.stderr.on("data", (chunk) => logLines.push(chunk));
    child.stdout.setEncoding("utf8");
    child.stdout.on("data", (chunk) => {
      stdout += chunk;
      const match = /^tuvo-server listening on (http:\/\/\S+)$/m.exec(stdout);
      if (match && !settled) {
        settled = true;
        clearTimeout(timer);
        resolve({ child, origin: match[1] });
      }
    });
    child.on("error", (error) => {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      reject(error);
    });
    child.on("exit", (code, signal) => {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      reject(
        new Error(`tuvo-server exited (${code ?? signal}) before listening\n${logLines.join("")}`),
      );
    });
  });
}

function waitForExit(child) {
  if (child.exitCode !== null || child.signalCode !== null) {
    return Promise.resolve(child.exitCode ?? child.signalCode);
  }
  return new Promise((resolve) => {
    const timer = setTimeout(() => child.kill("SIGKILL"), STOP_TIMEOUT_MS);
    child.once("exit", (code, signal) => {
      clearTimeout(timer);
      resolve(code ?? signal);
    });
  });
}

/**
 * Starts tuvo-server. Options: `args` (extra flags), `env` (extra environment), `web` (the
 * interface folder; default client/dist; false to serve none), `dataDir` (reuse a folder).
 * Answers { origin, dataDir, log(), stop(), restart(), mails(), latestMail(), latestLink() }.
 */
export async function startService(options = {}) {
  const dataDir = options.dataDir ?? (await mkdtemp(path.join(tmpdir(), "tuvo-e2e-")));
  const ownsDataDir = options.dataDir === undefined;
  const web = options.web ?? CLIENT_DIST;
  const args = [
    "--listen",
    "127.0.0.1:0",
    "--data",
    dataDir,
    "--password-hash-cost",
    "min",
    ...(web ? ["--web", web] : []),
    ...(options.args ?? []),
  ];
  const env = options.env ?? {};
  const logLines = [];
  let running = await launch(args, env, logLines);

  const service = {
    origin: running.origin,
    dataDir,
    /** Everything the server wrote to stderr (access log, errors). */
    log: () => logLines.join(""),
    /** Stops with SIGTERM; answers the exit code (0 for a clean shutdown). */
    async stop({ keepData = false } = {}) {
      forget();
      if (!running) return 0;
      const child = running.child;
      running = null;
      child.kill("SIGTERM");
      const code = await waitForExit(child);
      if (ownsDataDir && !keepData) await rm(dataDir, { recursive: true, force: true });
      return code;
    },
    /** Stops and starts again on the same data folder (a new port: read `origin` again). */
    async restart() {
      if (running) {
        const child = running.child;
        running = null;
        child.kill("SIGTERM");
        await waitForExit(child);
      }
      running = await launch(args, env, logLines);
      service.origin = running.origin;
      return service;
    },
    mails: (address) => mailsTo(dataDir, address),
    latestMail: (address) => latestMail(dataDir, address),
    latestLink: (address, pathPrefix) => latestLink(dataDir, address, pathPrefix),
  };
  const forget = registerService({
    name: options.name ?? `tuvo-server (${dataDir})`,
    log: service.log,
  });
  return service;
}

/** Every .eml written to `address`, oldest first, as text. */
export async function mailsTo(dataDir, address) {
  const folder = path.join(dataDir, "mail");
  let names = [];
  try {
    names = (await readdir(folder)).filter((n) => n.endsWith(".eml")).sort();
  } catch {
    return [];
  }
  const wanted = address.toLowerCase();
  const out = [];
  for (const name of names) {
    const text = await readFile(path.join(folder, name), "utf8");
    const to = /^To: (.*)$/m.exec(text)?.[1]?.trim().toLowerCase();
    if (to === wanted) out.push(text);
  }
  return out;
}

/** The latest .eml written to `address`, or null. */
export async function latestMail(dataDir, address) {
  const all = await mailsTo(dataDir, address);
  return all.length ? all[all.length - 1] : null;
}

/** Every http(s) link in a mail's text. */
export function extractLinks(text) {
  return [...text.matchAll(/https?:\/\/[^\s<>"]+/g)].map((m) => m[0]);
}

/**
 * The first link in the latest mail to `address` whose path starts with `pathPrefix`
 * (e.g. "/reset-password"), or null.
 */
export async function latestLink(dataDir, address, pathPrefix = "/") {
  const mail = await latestMail(dataDir, address);
  if (!mail) return null;
  return extractLinks(mail).find((link) => new URL(link).pathname.startsWith(pathPrefix)) ?? null;
}

/** Registers an account through the API; answers { user, cookie } for further requests. */
export async function registerUser(origin, email, password = "correct horse") {
  const response = await fetch(`${origin}/api/auth/register`, {
    method: "POST",
    headers: { "content-type": "application/json", "x-client-id": "e2e-journeys" },
    body: JSON.stringify({ email, password }),
  });
  if (response.status !== 201) {
    throw new Error(`register ${email}: ${response.status} ${await response.text()}`);
  }
  const cookie = (response.headers.get("set-cookie") ?? "").split(";")[0];
  return { user: await response.json(), cookie };
}
