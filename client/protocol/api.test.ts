import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ListViewState } from "./records";
import {
  FAKE_SERVICE_ORIGIN,
  freshProtocol,
  installFakeHost,
  removeFakeHost,
  zoneHeader,
} from "./testing/fakeHost";

type Protocol = Awaited<ReturnType<typeof freshProtocol>>;
type Api = Protocol["api"];

const VIEW: ListViewState = {
  sort: "manual",
  completed: false,
  hidden: true,
  fields: { due: true, status: false, assignee: true },
  fieldOrder: ["status", "due", "assignee"],
  groupBy: "none",
};
const VIEW_TEXT =
  '{"sort":"manual","completed":false,"hidden":true,"fields":{"due":true,"status":false,"assignee":true},"fieldOrder":["status","due","assignee"],"groupBy":"none"}';

const UUID = "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}";

let host: ReturnType<typeof installFakeHost>;
let p: Protocol;

beforeEach(async () => {
  host = installFakeHost();
  p = await freshProtocol();
  vi.spyOn(Date.prototype, "getTimezoneOffset").mockReturnValue(-60);
});

afterEach(() => {
  removeFakeHost();
  vi.restoreAllMocks();
});

// How calls become requests: the query string, the body (absent keys left out, null kept), the
// encoding of ids, and the headers. That every call's method and path exists is the contract
// test's (contract/apiContract.test.ts).
// [operation, call, method, path after "/api", body text (null: none)]
type Case = [string, (api: Api) => Promise<unknown>, string, string, string | RegExp | null];

const cases: Case[] = [
  // Lists
  [
    "createList with a name only",
    (a) => a.createList({ name: "Home" }),
    "POST",
    "/lists",
    '{"name":"Home"}',
  ],
  [
    "createList of a folder",
    (a) =>
      a.createList({
        name: "Work",
        parentListId: null,
        isFolder: true,
        icon: "pack:lucide:folder",
        workspaceId: undefined,
      }),
    "POST",
    "/lists",
    '{"name":"Work","parentListId":null,"isFolder":true,"icon":"pack:lucide:folder"}',
  ],
  [
    "createList drops keys it does not take",
    (a) => a.createList({ name: "X", id: "l9" } as never),
    "POST",
    "/lists",
    '{"name":"X"}',
  ],
  [
    "updateList keeps null and drops absent keys",
    (a) => a.updateList("l1", { color: null, icon: null, goalId: undefined, outcome: "" }),
    "PATCH",
    "/lists/l1",
    '{"color":null,"icon":null,"outcome":""}',
  ],
  [
    "moveList to the top",
    (a) => a.moveList("l1", null),
    "POST",
    "/lists/l1/move",
    '{"parentListId":null}',
  ],
  [
    "moveList with a position",
    (a) => a.moveList("l1", "f1", 0),
    "POST",
    "/lists/l1/move",
    '{"parentListId":"f1","position":0}',
  ],
  ["setListView", (a) => a.setListView("l1", "board"), "PUT", "/lists/l1/view", '{"view":"board"}'],
  [
    "setListDefaultView",
    (a) => a.setListDefaultView("l1", VIEW),
    "POST",
    "/lists/l1/default-view",
    VIEW_TEXT,
  ],
  [
    "setListViewState",
    (a) => a.setListViewState("l1", VIEW),
    "PUT",
    "/lists/l1/view-state",
    VIEW_TEXT,
  ],
  // Tasks
  [
    "tasks without parameters still sends tzOffset",
    (a) => a.tasks(),
    "GET",
    "/tasks?tzOffset=-60",
    null,
  ],
  [
    "tasks of a smart filter",
    (a) => a.tasks({ filter: "today", includeCompleted: false }),
    "GET",
    "/tasks?tzOffset=-60&filter=today&includeCompleted=false",
    null,
  ],
  [
    "tasks with every parameter, tzOffset first",
    (a) => a.tasks({ includeHidden: true, includeCompleted: true, listId: "l 1", filter: "next" }),
    "GET",
    "/tasks?tzOffset=-60&filter=next&listId=l%201&includeCompleted=true&includeHidden=true",
    null,
  ],
  ["taskTree without parameters", (a) => a.taskTree(), "GET", "/tasks/tree", null],
  [
    "taskTree of a folder",
    (a) =>
      a.taskTree({ listId: "f1", scope: "nested", includeCompleted: false, includeHidden: false }),
    "GET",
    "/tasks/tree?listId=f1&scope=nested&includeCompleted=false&includeHidden=false",
    null,
  ],
  [
    "createTask with a client id",
    (a) => a.createTask({ id: "c1", title: "Buy milk", listId: "l1", dueAt: null }),
    "POST",
    "/tasks",
    '{"title":"Buy milk","id":"c1","listId":"l1","dueAt":null}',
  ],
  [
    "createTask mints an id when given none",
    (a) => a.createTask({ title: "Call Bo" }),
    "POST",
    "/tasks",
    new RegExp(`^\\{"title":"Call Bo","id":"${UUID}"\\}$`),
  ],
  [
    "updateTask sends exactly the changes",
    (a) => a.updateTask("t1", { completed: false, dueAt: null, priority: 3 }),
    "PATCH",
    "/tasks/t1",
    '{"completed":false,"dueAt":null,"priority":3}',
  ],
  [
    "reparent to the top of another list",
    (a) => a.reparent("t2", { listId: "l2", parentTaskId: null }),
    "POST",
    "/tasks/t2/reparent",
    '{"parentTaskId":null,"listId":"l2"}',
  ],
  [
    "reparent under a task",
    (a) => a.reparent("t2", { parentTaskId: "t1", position: 3 }),
    "POST",
    "/tasks/t2/reparent",
    '{"parentTaskId":"t1","position":3}',
  ],
  [
    "reorderTasks sends the whole sibling group",
    (a) => a.reorderTasks(["c", "a", "b"]),
    "POST",
    "/tasks/reorder",
    '{"ids":["c","a","b"]}',
  ],
  [
    "complete without a second argument completes",
    (a) => a.complete("t1"),
    "POST",
    "/tasks/t1/complete",
    '{"completed":true}',
  ],
  [
    "complete false reopens",
    (a) => a.complete("t1", false),
    "POST",
    "/tasks/t1/complete",
    '{"completed":false}',
  ],
  // Attachments
  [
    "uploadAttachment with a preview",
    (a) =>
      a.uploadAttachment("t1", {
        mimeType: "image/png",
        dataBase64: "iVBO",
        filename: "a.png",
        thumbnailBase64: "data:image/webp;base64,UklG",
        thumbMimeType: "image/webp",
        width: 640,
        height: 480,
      }),
    "POST",
    "/tasks/t1/attachments",
    '{"mimeType":"image/png","dataBase64":"iVBO","filename":"a.png","thumbnailBase64":"data:image/webp;base64,UklG","thumbMimeType":"image/webp","width":640,"height":480}',
  ],
  // Links
  ["resolveTasks", (a) => a.resolveTasks("buy m"), "GET", "/tasks/resolve?q=buy%20m", null],
  [
    "resolveTasks excluding one",
    (a) => a.resolveTasks(" ", "t1"),
    "GET",
    "/tasks/resolve?q=%20&excludeId=t1",
    null,
  ],
  // Memberships
  [
    "setTaskListStatus",
    (a) => a.setTaskListStatus("t1", "l2", "s1"),
    "PATCH",
    "/tasks/t1/lists/l2",
    '{"statusId":"s1"}',
  ],
  [
    "setTaskListStatus to none",
    (a) => a.setTaskListStatus("t1", "l2", null),
    "PATCH",
    "/tasks/t1/lists/l2",
    '{"statusId":null}',
  ],
  // History, comments, notes, dependencies
  [
    "addComment without a parent sends only body",
    (a) => a.addComment("t1", "Looks good"),
    "POST",
    "/tasks/t1/comments",
    '{"body":"Looks good"}',
  ],
  [
    "addComment as a reply",
    (a) => a.addComment("t1", "Thanks", "c1"),
    "POST",
    "/tasks/t1/comments",
    '{"body":"Thanks","parentId":"c1"}',
  ],
  [
    "searchTaskNotes",
    (a) => a.searchTaskNotes("t1", "plan"),
    "GET",
    "/tasks/t1/notes/search?q=plan",
    null,
  ],
  [
    "searchTaskNotes with empty text",
    (a) => a.searchTaskNotes("t1", ""),
    "GET",
    "/tasks/t1/notes/search",
    null,
  ],
  // Board
  ["board without parameters", (a) => a.board(), "GET", "/board", null],
  [
    "board of a list, null list dropped",
    (a) => a.board({ scope: "list", listId: null, groupBy: "status_swimlane" }),
    "GET",
    "/board?scope=list&groupBy=status_swimlane",
    null,
  ],
  [
    "board with every parameter",
    (a) => a.board({ groupBy: "list", listId: "f1", scope: "nested" }),
    "GET",
    "/board?scope=nested&listId=f1&groupBy=list",
    null,
  ],
  // Statuses
  [
    "createStatus with every option",
    (a) =>
      a.createStatus({
        isCompleted: true,
        color: "#00aa00",
        canonicalKey: "done",
        listId: null,
        name: "Done",
      }),
    "POST",
    "/statuses",
    '{"name":"Done","listId":null,"canonicalKey":"done","color":"#00aa00","isCompleted":true}',
  ],
  [
    "deleteStatus without options sends no query",
    (a) => a.deleteStatus("s1"),
    "DELETE",
    "/statuses/s1",
    null,
  ],
  [
    "deleteStatus reassigning",
    (a) => a.deleteStatus("s1", { reassignTo: "s2" }),
    "DELETE",
    "/statuses/s1?reassignTo=s2",
    null,
  ],
  [
    "deleteStatus moving to a list",
    (a) => a.deleteStatus("s1", { moveToList: "l2", reassignTo: "s2" }),
    "DELETE",
    "/statuses/s1?reassignTo=s2&moveToList=l2",
    null,
  ],
  // Labels and task types
  [
    "createTaskType with a best time",
    (a) => a.createTaskType({ name: "Gym", color: "#445566", bestTime: "morning" }),
    "POST",
    "/task-types",
    '{"name":"Gym","color":"#445566","bestTime":"morning"}',
  ],
  [
    "updateTaskType",
    (a) => a.updateTaskType("y1", { bestTime: null, position: 1 }),
    "PUT",
    "/task-types/y1",
    '{"bestTime":null,"position":1}',
  ],
  // Calls that shape their bodies
  [
    "logTime from a start",
    (a) => a.logTime("t1", 10, "2026-05-01T09:00:00.000Z"),
    "POST",
    "/tasks/t1/time",
    '{"minutes":10,"startedAt":"2026-05-01T09:00:00.000Z"}',
  ],
  [
    "deleteNoteFolder keeps the notes unless asked",
    (a) => a.deleteNoteFolder("Work", false),
    "POST",
    "/notes/folders/delete",
    '{"folder":"Work","deleteNotes":false}',
  ],
  [
    "importTickTick always includes closed lists",
    (a) => a.importTickTick({ tasks: [] }, true),
    "POST",
    "/import/ticktick",
    '{"data":{"tasks":[]},"wipe":true,"includeClosed":true}',
  ],
  [
    "importTodoist always includes archived projects",
    (a) => a.importTodoist({ items: [] }, false),
    "POST",
    "/import/todoist",
    '{"data":{"items":[]},"wipe":false,"includeArchived":true}',
  ],
  [
    "deleteAccount with a password",
    (a) => a.deleteAccount("secret"),
    "POST",
    "/auth/delete-account",
    '{"password":"secret"}',
  ],
  [
    "deleteAccount of a social-only account sends an empty object",
    (a) => a.deleteAccount(),
    "POST",
    "/auth/delete-account",
    "{}",
  ],
  [
    "saveCalendarPrefs sends a blank address as null",
    (a) =>
      a.saveCalendarPrefs({
        calendarFeedUrl: null,
        workdayStartMin: 480,
        workdayEndMin: 1020,
        tzOffsetMinutes: 60,
      }),
    "PUT",
    "/calendar/prefs",
    '{"calendarFeedUrl":null,"workdayStartMin":480,"workdayEndMin":1020,"tzOffsetMinutes":60}',
  ],
  [
    "createGoal drops keys it does not take",
    (a) => a.createGoal({ name: "Ship", mode: "okr", targetDate: "", progress: 5 } as never),
    "POST",
    "/goals",
    '{"name":"Ship","mode":"okr","targetDate":""}',
  ],
  [
    "addKeyResult sends every field of the form",
    (a) =>
      a.addKeyResult("g1", {
        title: "Posts",
        kind: "task",
        startValue: 0,
        targetValue: 100,
        currentValue: 0,
        unit: "",
        linkedTaskIds: ["t1"],
        linkedListId: null,
      }),
    "POST",
    "/goals/g1/key-results",
    '{"title":"Posts","kind":"task","startValue":0,"targetValue":100,"currentValue":0,"unit":"","linkedTaskIds":["t1"],"linkedListId":null}',
  ],
  // Ids are single path segments
  [
    "ids are encoded as one segment",
    (a) => a.subtree("a/b?c"),
    "GET",
    "/tasks/a%2Fb%3Fc/subtree",
    null,
  ],
  [
    "every id of a path is encoded",
    (a) => a.removeDependency("x y", "../z"),
    "DELETE",
    "/tasks/x%20y/dependencies/..%2Fz",
    null,
  ],
];

describe("service object", () => {
  it.each(cases)("%s", async (_name, call, method, path, body) => {
    await call(p.api);
    expect(host.calls).toHaveLength(1);
    const sent = host.calls[0];
    expect(sent.method).toBe(method);
    expect(sent.url).toBe(`${FAKE_SERVICE_ORIGIN}/api${path}`);
    if (body === null) {
      expect(sent.body).toBeNull();
      expect(sent.headers).toEqual({ "x-client-id": p.clientId, ...zoneHeader(p) });
    } else {
      expect(sent.headers).toEqual({
        "x-client-id": p.clientId,
        ...zoneHeader(p),
        "content-type": "application/json",
      });
      if (typeof body === "string") expect(sent.body).toBe(body);
      else expect(sent.body).toMatch(body);
    }
  });

  it.each<[string, (api: Api) => Promise<unknown>, string]>([
    [
      "addTaskList",
      (a) => a.addTaskList("t1", "l2"),
      '[{"listId":"l1","listName":"Home","statusId":null,"isPrimary":true},{"listId":"l2","listName":"Work","statusId":null,"isPrimary":false}]',
    ],
    ["deleteComment", (a) => a.deleteComment("t1", "c1"), "[]"],
    ["linkTaskNote", (a) => a.linkTaskNote("t1", "n1"), '[{"id":"n1","title":"Plan"}]'],
    [
      "addDependency",
      (a) => a.addDependency("t1", "t0"),
      '{"dependencies":[{"id":"t0","title":"A","listId":"l1","completed":false}],"dependents":[],"blocked":true}',
    ],
    ["setListView", (a) => a.setListView("l1", "gantt"), '{"l1":"gantt","l2":"list"}'],
    ["clearListViewState", (a) => a.clearListViewState("l1"), "{}"],
  ])("%s hands back the whole collection", async (_name, call, answer) => {
    host.reply(() => ({ status: 200, headers: {}, body: answer }));
    await expect(call(p.api)).resolves.toEqual(JSON.parse(answer));
  });

  it("gives a fresh id to each create that has none, and keeps a given one on replay", async () => {
    await p.api.createTask({ title: "a" });
    await p.api.createTask({ title: "b" });
    await p.api.createTask({ title: "c", id: "same" });
    await p.api.createTask({ title: "c", id: "same" });
    const ids = host.calls.map((call) => (JSON.parse(call.body ?? "{}") as { id: string }).id);
    expect(ids[0]).not.toBe(ids[1]);
    expect(ids.slice(2)).toEqual(["same", "same"]);
  });

  it("fails with the service's error", async () => {
    host.reply(() => ({
      status: 401,
      headers: {},
      body: '{"error":{"code":"UNAUTHENTICATED","message":"Not signed in"}}',
    }));
    await expect(p.api.me()).rejects.toMatchObject({
      status: 401,
      code: "UNAUTHENTICATED",
      message: "Not signed in",
    });
  });
});
