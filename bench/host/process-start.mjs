// When a process started, in epoch milliseconds, from /proc (10 ms resolution: USER_HZ).
import { readFileSync } from "node:fs";

const TICKS_PER_SECOND = 100;

export function processStartEpochMs(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
  const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  const startTicks = Number(fields[19]); // field 22 of the full line
  const uptimeSeconds = Number(
    readFileSync("/proc/uptime", "utf8").split(" ")[0],
  );
  const bootEpochMs = Date.now() - uptimeSeconds * 1000;
  return bootEpochMs + (startTicks / TICKS_PER_SECOND) * 1000;
}
