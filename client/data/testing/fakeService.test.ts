// The service stand-in against the service itself: replaying the requests of
// protocol/testing/serviceSamples.json (written from the real service's answers by its API tests)
// must give the same answers, step by step. A rule of the stand-in that drifts from the service's
// fails here, and a rule of the service that changes fails the service's test until the samples
// are written again (scripts/update-service-samples).

import { afterEach, describe, expect, it, vi } from "vitest";
import type { ListNode, Status, Workspace } from "../../protocol";
import samples from "../../protocol/testing/serviceSamples.json";
import { installFakeService } from "./fakeService";

interface Step {
  method: string;
  path: string;
  body?: unknown;
  status: number;
  answer: unknown;
}

/** The instants the service stamps become "<now>", as in the samples. */
function normal(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(normal);
  if (value && typeof value === "object") {
    return Object.fromEntries(
      Object.entries(value).map(([key, field]) => [
        key,
        ["createdAt", "updatedAt", "completedAt"].includes(key) && typeof field === "string"
          ? "<now>"
          : key === "id" && "kind" in value && "source" in value
            ? "<id>"
            : normal(field),
      ]),
    );
  }
  return value;
}

/** Each write a millisecond after the last, as the samples were recorded. */
function tickingClock(): () => string {
  let at = Date.parse("2026-05-01T12:00:00.000Z");
  return () => new Date(at++).toISOString();
}

afterEach(() => vi.unstubAllGlobals());

describe("the service stand-in", () => {
  it("answers the service's samples as the service does", async () => {
    const service = installFakeService(
      {
        lists: samples.world.lists as unknown as ListNode[],
        statuses: samples.world.statuses as unknown as Status[],
        workspaces: samples.world.workspaces as unknown as Workspace[],
        user: samples.world.user,
      },
      { stamp: tickingClock() },
    );
    const differences: string[] = [];
    for (const step of samples.steps as Step[]) {
      const response = await fetch(`/api${step.path}`, {
        method: step.method,
        ...(step.body === undefined
          ? {}
          : { body: JSON.stringify(step.body), headers: { "content-type": "application/json" } }),
      });
      const answer = normal(await response.json());
      const name = `${step.method} ${step.path}`;
      if (response.status !== step.status) {
        differences.push(`${name}: status ${response.status}, the service's ${step.status}`);
      }
      try {
        expect(answer).toEqual(step.answer);
      } catch {
        differences.push(
          `${name}:\n  stand-in ${JSON.stringify(answer)}\n  service  ${JSON.stringify(step.answer)}`,
        );
      }
    }
    expect(differences).toEqual([]);
    expect(service.violations).toEqual([]);
  });

  it("reports an answer that is not the document's record", async () => {
    const service = installFakeService({ statuses: [{ id: "s" } as unknown as Status] });
    await fetch("/api/statuses");
    expect(service.violations).toEqual([
      'GET /statuses: at answer[0]: no "name"',
      'GET /statuses: at answer[0]: no "listId"',
      'GET /statuses: at answer[0]: no "position"',
      'GET /statuses: at answer[0]: no "color"',
      'GET /statuses: at answer[0]: no "isCompleted"',
      'GET /statuses: at answer[0]: no "canonicalKey"',
      'GET /statuses: at answer[0]: no "taskCount"',
    ]);
    service.violations.length = 0; // this test made them on purpose
  });
});
