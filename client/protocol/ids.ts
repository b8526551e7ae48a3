// Ids minted on this client for the tasks it creates.

import { randomUuid } from "./uuid";

/**
 * A fresh task id: a random version-4 UUID, or where the platform cannot make one,
 * "id-" + epoch milliseconds in base 36 + "-" + a random integer below 10^12 in base 36.
 * The service keeps it, so replaying a create with the same id is the same task.
 */
export function newId(): string {
  return (
    randomUuid() ?? `id-${Date.now().toString(36)}-${Math.floor(Math.random() * 1e12).toString(36)}`
  );
}
