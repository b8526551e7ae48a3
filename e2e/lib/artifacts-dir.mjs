// Where journeys leave their pictures and failure reports (TUVO_ARTIFACTS, else e2e/artifacts).
import { resolve } from "node:path";
import { fileURLToPath } from "node:url";

export const ARTIFACTS_DIR = resolve(
  process.env.TUVO_ARTIFACTS ?? fileURLToPath(new URL("../artifacts", import.meta.url)),
);
