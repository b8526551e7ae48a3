// Switches a page's connectivity off and on as the interface sees it: the platform's online flag
// (navigator.onLine, with its "online"/"offline" events) and every service request failing
// without a response. The interface's own files stay reachable, as they are in the desktop host,
// which serves them from memory; Chromium's own offline mode would also fail lazy module loads.

const API = "**/api/**";
const FLAG = "tuvo-e2e-offline";

/** Installs the switch on a browser context (before its pages load). */
export async function connectivitySwitch(context) {
  await context.addInitScript((flag) => {
    Object.defineProperty(Navigator.prototype, "onLine", {
      configurable: true,
      get: () => sessionStorage.getItem(flag) !== "1",
    });
  }, FLAG);
  let offline = false;
  const abort = (route) => route.abort("internetdisconnected");
  return {
    get offline() {
      return offline;
    },
    /** Turns connectivity off (true) or on (false) for `page`, firing the platform's event. */
    async set(page, off) {
      if (off === offline) return;
      offline = off;
      if (off) await context.route(API, abort);
      else await context.unroute(API, abort);
      await page.evaluate(
        ([flag, value]) => {
          if (value) sessionStorage.setItem(flag, "1");
          else sessionStorage.removeItem(flag);
          window.dispatchEvent(new Event(value ? "offline" : "online"));
        },
        [FLAG, off],
      );
    },
  };
}
