// Writes brotli and gzip copies beside the built files worth compressing ("x.js.br", "x.js.gz"),
// for the service to send to browsers that take them. Made once at build time, so at the best
// (slowest) settings; a copy that would not be smaller is not written. The desktop's asset table
// compresses on its own and leaves these copies out.
import { readdir, readFile, stat, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const CODED = /\.(js|mjs|css|html|json|svg|txt|webmanifest)$/;
const SMALLEST = 1024;

async function* files(folder) {
  for (const entry of await readdir(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) yield* files(path);
    else if (entry.isFile() && CODED.test(entry.name)) yield path;
  }
}

export async function precompress(folder) {
  let count = 0;
  for await (const path of files(folder)) {
    if ((await stat(path)).size < SMALLEST) continue;
    const bytes = await readFile(path);
    const brotli = brotliCompressSync(bytes, {
      params: {
        [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
        [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      },
    });
    const gzip = gzipSync(bytes, { level: 9 });
    if (brotli.length < bytes.length) await writeFile(`${path}.br`, brotli);
    if (gzip.length < bytes.length) await writeFile(`${path}.gz`, gzip);
    count += 1;
  }
  return count;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const folder = process.argv[2] ?? "dist";
  const count = await precompress(folder);
  console.log(`precompress: brotli and gzip copies of ${count} files in ${folder}`);
}
