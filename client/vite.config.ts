/// <reference types="vitest/config" />
import { readFileSync } from "node:fs";
import { execSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";
import { VitePWA } from "vite-plugin-pwa";

// One place for the values the host and the interface share.
const settingsPath = fileURLToPath(new URL("../build-settings.json", import.meta.url));
const settings = JSON.parse(readFileSync(settingsPath, "utf8")) as {
  productName: string;
  hostVersion: string;
  applicationId: string;
  serviceOrigin: string;
  browserOfflineShell?: boolean;
};

/**
 * Whether the browser build keeps the interface for offline use: the build setting
 * `browserOfflineShell` (default on), overridden by TUVO_OFFLINE_SHELL=0 or 1. Off, "/sw.js" is a
 * worker that only unregisters itself and clears the caches (for deployments that had the shell).
 */
function offlineShellSetting(): boolean {
  const forced = process.env.TUVO_OFFLINE_SHELL;
  if (forced === "0" || forced === "false") return false;
  if (forced === "1" || forced === "true") return true;
  return settings.browserOfflineShell !== false;
}

const offlineShell = offlineShellSetting();

function buildStamp(): string {
  const when = new Date().toISOString();
  try {
    const rev = execSync("git rev-parse --short HEAD", { stdio: ["ignore", "pipe", "ignore"] })
      .toString()
      .trim();
    return `${rev}-${when}`;
  } catch {
    return when;
  }
}

const stamp = process.env.TUVO_BUILD_STAMP ?? buildStamp();
// The build identifier and day of a stamp ("<commit>-<ISO time>"), "" when it has none.
const stampSha = (text: string) => /^([0-9a-f]{4,40})-\d{4}-/i.exec(text)?.[1] ?? "";
const stampDate = (text: string) => /(\d{4}-\d{2}-\d{2})/.exec(text)?.[1] ?? "";

export default defineConfig({
  root: fileURLToPath(new URL(".", import.meta.url)),
  publicDir: fileURLToPath(new URL("../assets", import.meta.url)),
  plugins: [
    react(),
    // The browser build's offline shell: "/sw.js" precaches the built interface, so a reload
    // without a connection still starts it (the offline snapshot then draws the data). A new
    // build's worker takes over at once and drops the old files; the page's next navigation (or
    // a view module it can no longer load) then reloads into the new build. The interface
    // registers it only in a browser (frame/boot/offlineShell.ts): the desktop host serves its
    // own asset table.
    VitePWA({
      injectRegister: false,
      selfDestroying: !offlineShell,
      manifest: false,
      filename: "sw.js",
      workbox: {
        globPatterns: ["**/*.{js,css,html,woff2,png,svg,ico,m4a,mp3,json}"],
        globIgnores: ["**/*.map", "**/*.br", "**/*.gz", "version.json", "sw.js"],
        navigateFallback: "/index.html",
        // Only the interface's own pages: not the API, not files such as downloads.
        navigateFallbackDenylist: [/^\/api\//, /\/[^/]*\.[^/]*$/],
        skipWaiting: true,
        clientsClaim: true,
        cleanupOutdatedCaches: true,
        maximumFileSizeToCacheInBytes: 4 * 1024 * 1024,
      },
    }),
    {
      name: "tuvo-version-record",
      generateBundle() {
        this.emitFile({
          type: "asset",
          fileName: "version.json",
          source:
            JSON.stringify({
              version: settings.hostVersion,
              build: stamp,
              sha: stampSha(stamp),
              date: stampDate(stamp),
            }) + "\n",
        });
      },
    },
  ],
  define: {
    __SERVICE_ORIGIN__: JSON.stringify(settings.serviceOrigin),
    __PRODUCT_NAME__: JSON.stringify(settings.productName),
    __BUILD_STAMP__: JSON.stringify(stamp),
    __APP_VERSION__: JSON.stringify(settings.hostVersion),
    __OFFLINE_SHELL__: JSON.stringify(offlineShell),
  },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    sourcemap: true,
    target: "es2022",
    chunkSizeWarningLimit: 1500,
  },
  server: {
    proxy: { "/api": settings.serviceOrigin },
  },
  test: {
    environment: "jsdom",
    globals: true,
    setupFiles: ["./testSetup.ts"],
    include: ["**/*.test.{ts,tsx}"],
    exclude: ["node_modules/**", "dist/**"],
  },
});
