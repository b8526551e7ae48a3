// Renders the brand SVGs in this folder to PNGs (transparent background, 2x for sharp
// display) with Debian's Chromium through the e2e folder's playwright-core:
//   node assets/brand/render-png.mjs
import { readFile } from "node:fs/promises";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";
import { dirname, join } from "node:path";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "../../e2e/package.json"));
const { chromium } = require("playwright-core");

const FILES = [
  ["tuvo-mark.svg", "tuvo-mark.png"],
  ["tuvo-logo-full.svg", "tuvo-logo-full.png"],
  ["tuvo-logo-full-dark.svg", "tuvo-logo-full-dark.png"],
];

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM_BINARY ?? "/usr/bin/chromium",
  args: ["--no-sandbox", "--disable-gpu"],
});
try {
  const page = await browser.newPage({ deviceScaleFactor: 2 });
  for (const [source, target] of FILES) {
    const svg = await readFile(join(here, source), "utf8");
    const width = Number(/width="(\d+)"/.exec(svg)[1]);
    const height = Number(/height="(\d+)"/.exec(svg)[1]);
    await page.setViewportSize({ width, height });
    await page.setContent(`<style>html,body{margin:0;background:transparent}</style>${svg}`);
    await page.screenshot({ path: join(here, target), omitBackground: true });
    console.log(`${target}: ${width * 2}x${height * 2}`);
  }
} finally {
  await browser.close();
}
