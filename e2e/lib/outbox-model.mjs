// The expected state of a run of random task changes, and the comparison of a service's final
// state against it. Every change is generated against the expected state and applied to it at
// once, so the queue's order is the order the service must apply them in.

const MAX_DEPTH = 3;

export class TaskModel {
  /** @param {() => number} random  @param {string} listId */
  constructor(random, listId) {
    this.random = random;
    this.listId = listId;
    /** @type {Map<string, {title: string, parentTaskId: string|null, completed: boolean}>} */
    this.tasks = new Map();
    /** Every id a change ever created (deleted ones included). */
    this.created = new Set();
    this.counts = { createTask: 0, createSubtask: 0, updateTask: 0, complete: 0, deleteTask: 0 };
    this.n = 0;
  }

  depth(id) {
    let d = 0;
    for (let t = this.tasks.get(id); t?.parentTaskId; t = this.tasks.get(t.parentTaskId)) d++;
    return d;
  }

  pick(items) {
    return items[Math.floor(this.random() * items.length)];
  }

  /** The next change (an outbox op) applied to the expected state. */
  next(runTag) {
    const n = ++this.n;
    const ids = [...this.tasks.keys()];
    const roll = ids.length === 0 ? 0 : this.random();
    let op;
    if (roll < 0.3) {
      const id = `${runTag}-t${n}`;
      const title = `Task ${n}`;
      this.tasks.set(id, { title, parentTaskId: null, completed: false });
      this.created.add(id);
      op = { kind: "createTask", body: { id, title, listId: this.listId } };
    } else if (roll < 0.5) {
      const parents = ids.filter((id) => this.depth(id) < MAX_DEPTH - 1);
      const parentId = this.pick(parents.length ? parents : ids);
      const id = `${runTag}-s${n}`;
      const title = `Subtask ${n}`;
      this.tasks.set(id, { title, parentTaskId: parentId, completed: false });
      this.created.add(id);
      op = { kind: "createSubtask", parentId, body: { id, title } };
    } else if (roll < 0.75) {
      const taskId = this.pick(ids);
      const title = `Edited ${n}`;
      this.tasks.get(taskId).title = title;
      op = { kind: "updateTask", taskId, patch: { title } };
    } else if (roll < 0.92) {
      const taskId = this.pick(ids);
      const task = this.tasks.get(taskId);
      task.completed = !task.completed;
      op = { kind: "complete", taskId, completed: task.completed };
    } else {
      const taskId = this.pick(ids);
      const drop = (id) => {
        this.tasks.delete(id);
        for (const [child, t] of this.tasks) if (t.parentTaskId === id) drop(child);
      };
      drop(taskId);
      op = { kind: "deleteTask", taskId };
    }
    this.counts[op.kind] += 1;
    return op;
  }
}

/** Flattens a forest of `TaskNode` into [id, {title, parentTaskId, completed}] rows. */
export function flattenForest(forest, rows = []) {
  for (const node of forest ?? []) {
    rows.push([
      node.id,
      { title: node.title, parentTaskId: node.parentTaskId ?? null, completed: node.completedAt != null },
    ]);
    flattenForest(node.children, rows);
  }
  return rows;
}

/**
 * Compares the service's tasks with the expected ones.
 * lost: an expected task missing, or present with a title, parent or completion other than the
 * last change set, or a deleted task still present; duplicates: a task listed twice, a task the
 * run never created, or two tasks carrying the same (run-unique) title.
 */
export function compareStates(model, rows) {
  const expected = model.tasks;
  const seen = new Map();
  let duplicates = 0;
  for (const [id, task] of rows) {
    if (seen.has(id)) duplicates++;
    seen.set(id, task);
  }
  const lost = [];
  for (const [id, want] of expected) {
    const got = seen.get(id);
    if (!got) lost.push(`${id}: missing`);
    else if (got.title !== want.title) lost.push(`${id}: title "${got.title}", want "${want.title}"`);
    else if (got.parentTaskId !== want.parentTaskId) lost.push(`${id}: parent ${got.parentTaskId}`);
    else if (got.completed !== want.completed) lost.push(`${id}: completed ${got.completed}`);
  }
  for (const id of seen.keys()) {
    if (expected.has(id)) continue;
    if (model.created.has(id)) lost.push(`${id}: deleted but present`);
    else duplicates++;
  }
  const titles = new Map();
  for (const task of seen.values()) titles.set(task.title, (titles.get(task.title) ?? 0) + 1);
  for (const count of titles.values()) if (count > 1) duplicates += count - 1;
  return { lost, duplicates, present: seen.size, expected: expected.size };
}
