// A throwaway PostgreSQL cluster for journeys (scripts/test-postgres): a new temporary folder,
// listening on a Unix socket only, removed again by stop().
//
//   const pg = await startPostgres();
//   const service = await startService({ args: ["--database", pg.url] });
//   await pg.stop();
import { execFile } from "node:child_process";
import { mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";

const run = promisify(execFile);
const SCRIPT = path.resolve(
  path.dirname(fileURLToPath(import.meta.url)),
  "../../scripts/test-postgres",
);

/** Starts a cluster with one empty database; answers { url, stop() }. */
export async function startPostgres() {
  const state = await mkdtemp(path.join(tmpdir(), "tuvo-e2e-pg-"));
  await run(SCRIPT, ["start", state]);
  const url = (await readFile(path.join(state, "url"), "utf8")).trim();
  return {
    url,
    async stop() {
      await run(SCRIPT, ["stop", state]);
      await rm(state, { recursive: true, force: true });
    },
  };
}
