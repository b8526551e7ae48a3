/// <reference types="vitest/config" />
import { readFileSync } from "node:fs";
import { execSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";

// One place for the values the host and the interface share.
const settingsPath = fileURLToPath(new URL("../build-settings.json", import.meta.url));
const settings = JSON.parse(readFileSync(settingsPath, "utf8")) as {
  productName: string;
  hostVersion: string;
  applicationId: string;
  serviceOrigin: string;
};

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
