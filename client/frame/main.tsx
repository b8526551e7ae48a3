// The interface's entry. Importing the modules below runs their module-level initialisers: the
// settings store applies theme, accent, true black and density before the first paint; the
// calendar connection result is captured and scrubbed; the last-location store loads and
// registers its server preference. Then the boot runs in its fixed order (boot/boot.ts).

import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "../ui/global.css";
import "../services/settings/settingsStore";
import "../protocol/debugHook";
import "../data/debugHook";
import { appQueryClient, restoreOfflineCache, startOutboxFor, startPersisting } from "../data";
import { getSetting, prefetchServerPrefs } from "../services/settings";
import { primeSoundOnFirstGesture } from "../services/settings/sounds";
import { wireAttachments } from "./attachmentWiring";
import { bootInterface } from "./boot/boot";
import { flushOnHostClose } from "./boot/closeFlush";
import { clearRecoveryCounters, FRESH_PARAM, markBooted, scrubQueryParams } from "./boot/bootFlags";
import { registerOfflineShell } from "./boot/offlineShell";
import { handOffSplash } from "./boot/splash";
import { startingPathname } from "./boot/startView";
import { reloadForStaleChunk } from "./boot/staleChunk";
import { captureCalendarResult } from "./calendarResult";
import { preloadViewFor } from "./routes/viewModules";
import { getLastLocation } from "./location/lastLocation";
import "./frame.css";
import { Root } from "./Root";

captureCalendarResult();
wireAttachments();
// Someone was signed in on this device last time: their preferences are asked for now, beside
// the who-am-I read, rather than once the frame has drawn.
if (getLastLocation()) prefetchServerPrefs();
// The view the start lands on loads alongside the boot rather than after the first render (at
// the index, the one the home redirect will lead to).
preloadViewFor(
  startingPathname({
    pathname: window.location.pathname,
    homeView: getSetting("homeView"),
    resumeLastView: getSetting("resumeLastView"),
    lastLocation: getLastLocation(),
  }),
);

const showcase = new URLSearchParams(window.location.search).has("primitives");

void bootInterface({
  // Page analytics, attribution and the phone-shell initialisers are not part of this build.
  queueAnalytics: () => {},
  markBooted,
  clearRecovery: () => {
    clearRecoveryCounters();
    scrubQueryParams([FRESH_PARAM]);
  },
  armSounds: primeSoundOnFirstGesture,
  queueShellWork: () => {},
  watchStaleModules: () => {
    // The failure still reaches the error boundary, which shows "Updating…" while the reload
    // this schedules is on its way (or the error card when it was suppressed).
    window.addEventListener("vite:preloadError", () => void reloadForStaleChunk());
  },
  createCache: () => appQueryClient(),
  restore: (client) => restoreOfflineCache(client),
  startPersisting: (client) => {
    startPersisting(client);
    flushOnHostClose(client);
  },
  startOutbox: (client) => startOutboxFor(client),
  render: (client) => {
    const root = document.getElementById("root");
    if (!root) return;
    createRoot(root).render(
      <StrictMode>
        <Root client={client} showcase={showcase} />
      </StrictMode>,
    );
  },
  handOffSplash: () => handOffSplash(),
}).then(() => registerOfflineShell());
