// A signed-in host data folder with one big list, for the host benchmarks.
import { launchHost } from "../../e2e/lib/host.mjs";

export const call = (session, origin, method, path, body) =>
  session.executeAsyncScript(
    `const [origin, method, path, body, done] = arguments;
     window.__TUVO_HOST__.invoke("api_request", {
       method, url: origin + "/api" + path,
       headers: { "content-type": "application/json", "x-client-id": "bench" },
       body: body === null ? null : JSON.stringify(body),
     }).then((r) => done({ status: r.status, data: r.body ? JSON.parse(r.body) : null }),
             (e) => done({ status: 0, error: String(e) }));`,
    [origin, method, path, body ?? null],
  );

/**
 * A data folder signed in, whose last run showed a list of `tasks` tasks (the host quit as a
 * person quits, writing the snapshot and the last location). With `keepOpen`, the host stays
 * open on the list instead and is answered, with the list's id.
 */
export async function prepareListFolder(
  service,
  dataHome,
  tasks,
  { keepOpen = false } = {},
) {
  const host = await launchHost({ serviceOrigin: service.origin, dataHome });
  let list;
  try {
    const { session } = host;
    const email = `startup-${Date.now()}@example.test`;
    await call(session, service.origin, "POST", "/auth/register", {
      email,
      password: "correct horse 1",
    });
    list = await call(session, service.origin, "POST", "/lists", {
      name: `${tasks} tasks`,
    });
    await session.setTimeouts({ script: 600_000 });
    await session.executeAsyncScript(
      `const [origin, list, total, done] = arguments;
       let next = 0;
       const worker = async () => {
         while (next < total) {
           const i = next++;
           const r = await window.__TUVO_HOST__.invoke("api_request", {
             method: "POST", url: origin + "/api/tasks",
             headers: { "content-type": "application/json", "x-client-id": "bench" },
             body: JSON.stringify({ id: crypto.randomUUID(), title: "Task " + i + ": item " + i,
                                    listId: list, priority: i % 4 }),
           });
           if (r.status >= 300) throw new Error("create " + i + ": " + r.status);
         }
       };
       Promise.all(Array.from({ length: 24 }, worker)).then(() => done(true), (e) => done(String(e)));`,
      [service.origin, list.data.id, tasks],
    );
    await session.executeScript("location.href = arguments[0];", [
      `tuvo://localhost/lists/${list.data.id}`,
    ]);
    await session.waitFor(`return document.querySelector(".lv-row") !== null`, {
      timeoutMs: 120_000,
    });
    if (keepOpen) return { host, listId: list.data.id };
    // Quit as a person does: the snapshot and the last location are written on the way out.
    await host.quit();
  } catch (error) {
    await host.stop();
    throw error;
  }
  await host.stop();
  return null;
}
