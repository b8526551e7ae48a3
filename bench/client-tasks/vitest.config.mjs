// Benchmarks of the interface's task logic (client/tasks). Run through run.sh.
import { fileURLToPath } from "node:url";

export default {
  root: fileURLToPath(new URL(".", import.meta.url)),
  test: {
    globals: true,
    environment: "node",
    benchmark: { include: ["*.bench.ts"] },
  },
};
