// A small WebDriver client for WebKitWebDriver (Debian's webkit2gtk-driver):
// starts the driver on a free port and speaks the W3C protocol over fetch.
import { spawn } from "node:child_process";
import { createServer } from "node:net";
import { setTimeout as delay } from "node:timers/promises";

export const DRIVER_BINARY =
  process.env.WEBKIT_WEBDRIVER ?? "/usr/bin/WebKitWebDriver";
const ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf";

/** A free TCP port on the loopback address, chosen by the system. */
export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.unref();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

export class WebDriverError extends Error {
  constructor(status, error, message) {
    super(`WebDriver ${status} ${error}: ${message}`);
    this.status = status;
    this.error = error;
  }
}

async function call(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await response.text();
  const parsed = text ? JSON.parse(text) : {};
  if (!response.ok) {
    const { error = "unknown error", message = text } = parsed.value ?? {};
    throw new WebDriverError(response.status, error, message);
  }
  return parsed.value;
}

/** A running WebKitWebDriver process. `env` is passed on to the browsers it starts. */
export class Driver {
  static async start({ env = process.env, startTimeoutMs = 15000 } = {}) {
    const port = await freePort();
    const child = spawn(DRIVER_BINARY, [`--port=${port}`], {
      env,
      stdio: ["ignore", "ignore", "pipe"],
    });
    let stderr = "";
    child.stderr.on("data", (chunk) => {
      stderr += chunk;
    });
    const driver = new Driver(child, `http://127.0.0.1:${port}`, () => stderr);
    const deadline = Date.now() + startTimeoutMs;
    while (Date.now() < deadline) {
      if (child.exitCode !== null) {
        throw new Error(
          `WebKitWebDriver exited (${child.exitCode}): ${stderr}`,
        );
      }
      try {
        const status = await call(driver.base, "GET", "/status");
        if (status.ready) return driver;
      } catch {
        // not listening yet
      }
      await delay(50);
    }
    await driver.stop();
    throw new Error(`WebKitWebDriver did not start: ${stderr}`);
  }

  constructor(child, base, stderr) {
    this.child = child;
    this.base = base;
    this.stderr = stderr;
  }

  /** Starts `binary` through the driver and returns the session. */
  async newSession({ binary, args = [] }) {
    const value = await call(this.base, "POST", "/session", {
      capabilities: {
        alwaysMatch: { "webkitgtk:browserOptions": { binary, args } },
      },
    });
    return new Session(this.base, value.sessionId, value.capabilities);
  }

  async stop() {
    if (this.child.exitCode !== null || this.child.signalCode !== null) return;
    const exited = new Promise((resolve) => this.child.once("exit", resolve));
    this.child.kill("SIGTERM");
    await Promise.race([exited, delay(5000)]);
    if (this.child.exitCode === null && this.child.signalCode === null)
      this.child.kill("SIGKILL");
  }
}

/** One WebDriver session: the commands the journeys use. */
export class Session {
  constructor(base, id, capabilities) {
    this.base = base;
    this.id = id;
    this.capabilities = capabilities;
  }

  command(method, path, body) {
    return call(this.base, method, `/session/${this.id}${path}`, body);
  }

  setTimeouts(timeouts) {
    return this.command("POST", "/timeouts", timeouts);
  }

  navigate(url) {
    return this.command("POST", "/url", { url });
  }

  url() {
    return this.command("GET", "/url");
  }

  title() {
    return this.command("GET", "/title");
  }

  /** Runs `script` (a function body) with `args`; returns its value. */
  executeScript(script, args = []) {
    return this.command("POST", "/execute/sync", { script, args });
  }

  /** Runs `script` with `args` plus a callback as the last argument; returns what it is called with. */
  executeAsyncScript(script, args = []) {
    return this.command("POST", "/execute/async", { script, args });
  }

  async findElement(using, value) {
    const found = await this.command("POST", "/element", { using, value });
    return found[ELEMENT_KEY];
  }

  findCss(selector) {
    return this.findElement("css selector", selector);
  }

  click(element) {
    return this.command("POST", `/element/${element}/click`, {});
  }

  sendKeys(element, text) {
    return this.command("POST", `/element/${element}/value`, { text });
  }

  text(element) {
    return this.command("GET", `/element/${element}/text`);
  }

  /** Drags `from` onto `to` (element ids) with the mouse, moving in `steps` steps. */
  async dragAndDrop(from, to, steps = 10) {
    const origin = (id) => ({ [ELEMENT_KEY]: id });
    const moves = Array.from({ length: steps }, (_, i) => ({
      type: "pointerMove",
      duration: 20,
      origin: origin(to),
      x: Math.round(((steps - 1 - i) * -20) / steps),
      y: 0,
    }));
    await this.command("POST", "/actions", {
      actions: [
        {
          type: "pointer",
          id: "mouse",
          parameters: { pointerType: "mouse" },
          actions: [
            {
              type: "pointerMove",
              duration: 0,
              origin: origin(from),
              x: 0,
              y: 0,
            },
            { type: "pointerDown", button: 0 },
            {
              type: "pointerMove",
              duration: 50,
              origin: origin(from),
              x: 8,
              y: 8,
            },
            ...moves,
            { type: "pointerUp", button: 0 },
          ],
        },
      ],
    });
    await this.command("DELETE", "/actions");
  }

  windowRect() {
    return this.command("GET", "/window/rect");
  }

  setWindowRect(rect) {
    return this.command("POST", "/window/rect", rect);
  }

  /** A PNG screenshot of the page, as a Buffer. */
  async screenshot() {
    return Buffer.from(await this.command("GET", "/screenshot"), "base64");
  }

  /** Polls `script` until it returns a truthy value; returns that value. */
  async waitFor(
    script,
    { timeoutMs = 15000, intervalMs = 50, args = [] } = {},
  ) {
    const deadline = Date.now() + timeoutMs;
    let last;
    while (Date.now() < deadline) {
      try {
        last = await this.executeScript(script, args);
        if (last) return last;
      } catch (error) {
        last = error;
      }
      await delay(intervalMs);
    }
    throw new Error(`timed out waiting for: ${script} (last: ${last})`);
  }

  delete() {
    return call(this.base, "DELETE", `/session/${this.id}`);
  }
}
