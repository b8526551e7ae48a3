// Boot-recovery guard. Loaded by index.html as a classic script before the interface's main
// module, and independent of it: when a script of the interface fails to load, or the interface
// has not booted 15 s after the document finished loading, it clears the cached assets and
// reloads (later attempts with a cache-busting "__fresh" parameter). At most 3 consecutive
// attempts and at most one per 5 s; a successful boot clears the counters (frame/boot).
//
// The logic is exposed as window.__tuvoBootRecovery so unit tests can drive it with a fake
// environment; the guard arms itself only when it runs as a real script element.
(function () {
  "use strict";

  var BOOT_TIMEOUT_MS = 15000;
  var RELOAD_GUARD_MS = 5000;
  var MAX_ATTEMPTS = 3;
  var AT_KEY = "boot-recover-at";
  var COUNT_KEY = "boot-recover-n";
  var FRESH_PARAM = "__fresh";

  function readCounter(storage, key) {
    try {
      var value = Number(storage.getItem(key));
      return isFinite(value) && value > 0 ? value : 0;
    } catch (e) {
      return 0;
    }
  }

  function writeCounter(storage, key, value) {
    try {
      storage.setItem(key, String(value));
    } catch (e) {
      // The scratch store may refuse; the attempt still runs.
    }
  }

  /** The same address with "__fresh" set to `now` (an earlier "__fresh" is replaced). */
  function freshAddress(location, now) {
    var query = String(location.search || "").replace(/^\?/, "");
    var kept = query
      .split("&")
      .filter(function (part) {
        return part !== "" && part.split("=")[0] !== FRESH_PARAM;
      })
      .join("&");
    var fresh = FRESH_PARAM + "=" + now;
    return location.pathname + (kept ? "?" + kept + "&" + fresh : "?" + fresh) + (location.hash || "");
  }

  /**
   * One trigger. Returns what happened: "booted" (nothing to do), "guarded" (too soon or too
   * many attempts), "reload" (attempt 1) or "fresh" (a cache-busted replace).
   */
  function attemptRecovery(env) {
    if (env.booted() || env.rootHasContent()) return "booted";
    var now = env.now();
    var lastAt = readCounter(env.storage, AT_KEY);
    var count = readCounter(env.storage, COUNT_KEY);
    if (now - lastAt < RELOAD_GUARD_MS || count >= MAX_ATTEMPTS) return "guarded";
    count += 1;
    writeCounter(env.storage, COUNT_KEY, count);
    writeCounter(env.storage, AT_KEY, now);
    var first = count === 1;
    var target = first ? null : freshAddress(env.location, now);
    var go = function () {
      if (first) env.reload();
      else env.replace(target);
    };
    var cleared;
    try {
      cleared = env.clearCaches();
    } catch (e) {
      cleared = null;
    }
    if (cleared && typeof cleared.then === "function") cleared.then(go, go);
    else go();
    return first ? "reload" : "fresh";
  }

  function clearPlatformCaches(win) {
    var work = [];
    try {
      if (win.caches && typeof win.caches.keys === "function") {
        work.push(
          win.caches.keys().then(function (names) {
            return Promise.all(
              names.map(function (name) {
                return win.caches.delete(name);
              }),
            );
          }),
        );
      }
    } catch (e) {
      // No cache storage on this platform.
    }
    try {
      var workers = win.navigator && win.navigator.serviceWorker;
      if (workers && typeof workers.getRegistrations === "function") {
        work.push(
          workers.getRegistrations().then(function (registrations) {
            return Promise.all(
              registrations.map(function (registration) {
                return registration.unregister();
              }),
            );
          }),
        );
      }
    } catch (e) {
      // No background workers on this platform.
    }
    return Promise.all(work).then(
      function () {},
      function () {},
    );
  }

  function windowEnvironment(win) {
    var storage;
    try {
      storage = win.sessionStorage;
    } catch (e) {
      storage = null;
    }
    return {
      storage: storage || { getItem: function () { return null; }, setItem: function () {} },
      now: function () {
        return Date.now();
      },
      booted: function () {
        return win.__appBooted === true;
      },
      rootHasContent: function () {
        var root = win.document.getElementById("root");
        return !!root && root.childNodes.length > 0;
      },
      clearCaches: function () {
        return clearPlatformCaches(win);
      },
      reload: function () {
        win.location.reload();
      },
      replace: function (address) {
        win.location.replace(address);
      },
      location: win.location,
    };
  }

  function isScriptAddress(address) {
    var path = String(address || "").split(/[?#]/)[0];
    return /\.(m?js)$/i.test(path);
  }

  /** Installs the two triggers; inert once the interface has booted. */
  function arm(win) {
    var env = windowEnvironment(win);
    var trigger = function () {
      attemptRecovery(env);
    };
    win.addEventListener(
      "error",
      function (event) {
        var target = event && event.target;
        if (!target || target === win) return;
        var address = target.src || (target.rel === "modulepreload" ? target.href : "");
        if (isScriptAddress(address)) trigger();
      },
      true,
    );
    var startTimer = function () {
      win.setTimeout(trigger, BOOT_TIMEOUT_MS);
    };
    if (win.document.readyState === "complete") startTimer();
    else win.addEventListener("load", startTimer);
  }

  var api = {
    BOOT_TIMEOUT_MS: BOOT_TIMEOUT_MS,
    RELOAD_GUARD_MS: RELOAD_GUARD_MS,
    MAX_ATTEMPTS: MAX_ATTEMPTS,
    AT_KEY: AT_KEY,
    COUNT_KEY: COUNT_KEY,
    attemptRecovery: attemptRecovery,
    freshAddress: freshAddress,
    isScriptAddress: isScriptAddress,
    arm: arm,
  };
  window.__tuvoBootRecovery = api;
  if (document.currentScript) arm(window);
})();
