// Backups of other task applications, generated in the shapes those applications write (the
// Todoist Sync API's account backup, TickTick's API objects, Microsoft Graph's To Do lists), with
// as many items as a journey or a benchmark needs. Each returns the file's object and what an
// import of it must report.
//
//   const { data, expected } = todoistBackup({ tasks: 300 });

const DAY = 86_400_000;
const base = Date.UTC(2024, 5, 3, 9, 0, 0);
const iso = (ms) => new Date(ms).toISOString();
const hex = (n, width) => n.toString(16).padStart(width, "0");

/**
 * A Todoist backup: `projects` projects (the Inbox first, every third one nested in the one
 * before), two sections each, `tasks` items spread over them, every fifth with a subtask, every
 * seventh checked, every fourth due ("every day", "every! 2 weeks", a plain day, a time).
 */
export function todoistBackup({ tasks = 300, projects = 6 } = {}) {
  const projectRows = [];
  for (let p = 0; p < projects; p++) {
    projectRows.push({
      id: `6Jf8VQX${hex(p, 9)}`,
      name: p === 0 ? "Inbox" : `Project ${p}`,
      color: [
        "charcoal",
        "berry_red",
        "sky_blue",
        "lime_green",
        "grape",
        "orange",
      ][p % 6],
      parent_id: p > 1 && p % 3 === 0 ? `6Jf8VQX${hex(p - 1, 9)}` : null,
      child_order: p,
      collapsed: false,
      shared: false,
      is_deleted: false,
      is_archived: false,
      is_favorite: false,
      sync_id: null,
      inbox_project: p === 0,
      view_style: p % 2 ? "board" : "list",
    });
  }
  const sections = [];
  for (let p = 1; p < projects; p++) {
    for (const [s, name] of ["Backlog", "Doing"].entries()) {
      sections.push({
        id: `3Ty8VQX${hex(p * 2 + s, 9)}`,
        name,
        project_id: projectRows[p].id,
        section_order: s + 1,
        collapsed: false,
        user_id: "2671355",
        sync_id: null,
        is_deleted: false,
        is_archived: false,
        archived_at: null,
        added_at: iso(base - 30 * DAY),
      });
    }
  }
  const items = [];
  let top = 0;
  let subtasks = 0;
  let completed = 0;
  const dueOf = (i) => {
    switch (i % 16) {
      case 0:
        return {
          date: "2024-06-10",
          timezone: null,
          string: "every day",
          lang: "en",
          is_recurring: true,
        };
      case 4:
        return {
          date: "2024-06-11",
          timezone: null,
          string: "every! 2 weeks",
          lang: "en",
          is_recurring: true,
        };
      case 8:
        return {
          date: "2024-06-12",
          timezone: null,
          string: "12 Jun",
          lang: "en",
          is_recurring: false,
        };
      case 12:
        return {
          date: "2024-06-13T15:30:00",
          timezone: null,
          string: "13 Jun 3:30pm",
          lang: "en",
          is_recurring: false,
        };
      default:
        return null;
    }
  };
  for (let i = 0; i < tasks; i++) {
    const project = projectRows[i % projects];
    const checked = i % 7 === 3;
    const id = `6X7rM89${hex(i, 9)}`;
    items.push({
      id,
      user_id: "2671355",
      project_id: project.id,
      content: `Task ${i}`,
      description: i % 10 === 0 ? `Notes for task ${i}` : "",
      priority: (i % 4) + 1,
      due: dueOf(i),
      parent_id: null,
      child_order: i,
      section_id: project.inbox_project
        ? null
        : sections.find(
            (s) =>
              s.project_id === project.id &&
              (i % 2 ? s.name === "Doing" : s.name === "Backlog"),
          ).id,
      day_order: -1,
      collapsed: false,
      labels: i % 9 === 0 ? ["Errand"] : [],
      added_by_uid: "2671355",
      assigned_by_uid: null,
      responsible_uid: null,
      checked,
      is_deleted: false,
      sync_id: null,
      added_at: iso(base - i * 60_000),
      completed_at: checked ? iso(base - DAY) : null,
      duration: i % 11 === 0 ? { amount: 30, unit: "minute" } : null,
    });
    top++;
    if (checked) completed++;
    if (i % 5 === 0) {
      items.push({
        ...items[items.length - 1],
        id: `7X7rM89${hex(i, 9)}`,
        content: `Step of task ${i}`,
        parent_id: id,
        child_order: 0,
        due: null,
        checked: false,
        completed_at: null,
        description: "",
        labels: [],
        duration: null,
      });
      subtasks++;
    }
  }
  return {
    data: {
      sync_token:
        "VRyFHr0Qo3Hr--pzINyT6nax4vW7X2YG5RQlw3lB-6eYOPbSZVJepa62EVhO",
      full_sync: true,
      projects: projectRows,
      sections,
      labels: [
        {
          id: "2156154811",
          name: "Errand",
          color: "blue",
          item_order: 0,
          is_deleted: false,
          is_favorite: false,
        },
      ],
      items,
      notes: [],
    },
    expected: {
      lists: projects - 1,
      sections: sections.length,
      tasks: top,
      subtasks,
      completed,
      skippedArchived: 0,
      skippedNoList: 0,
    },
  };
}

/**
 * A TickTick backup: a folder holding half of `projects` projects, three columns on the first,
 * `tasks` tasks with a two-item checklist on every fourth, every sixth completed, all-day and
 * timed dates, weekly repeats, and inbox tasks.
 */
export function tickTickBackup({ tasks = 300, projects = 4 } = {}) {
  const folder = {
    id: "6436176a47fd2e05f26ef56e",
    name: "Personal",
    sortOrder: 0,
    showAll: true,
    deleted: 0,
  };
  const projectRows = [];
  for (let p = 0; p < projects; p++) {
    projectRows.push({
      id: `6226ff9877acee8772${hex(p, 6)}`,
      name: `List ${p}`,
      color: "#F18181",
      sortOrder: p * 1099511627776,
      closed: false,
      groupId: p < projects / 2 ? folder.id : null,
      viewMode: p === 0 ? "kanban" : "list",
      permission: "write",
      kind: "TASK",
    });
  }
  const columns = ["To do", "Doing", "Done"].map((name, c) => ({
    id: `c0lumn${c}`,
    projectId: projectRows[0].id,
    name,
    sortOrder: c,
  }));
  const rows = [];
  let completed = 0;
  let subtasks = 0;
  for (let i = 0; i < tasks; i++) {
    const inbox = i % 10 === 9;
    const project = projectRows[i % projects];
    const done = i % 6 === 5;
    const allDay = i % 3 === 0;
    const items =
      i % 4 === 0
        ? [0, 1].map((k) => ({
            id: `item${hex(i, 6)}${k}`,
            status: k === 0 && i % 8 === 0 ? 1 : 0,
            title: `Item ${k} of ${i}`,
            sortOrder: k,
            startDate: null,
            isAllDay: false,
            timeZone: "Europe/Berlin",
            completedTime:
              k === 0 && i % 8 === 0 ? "2024-06-01T10:00:00.000+0000" : null,
          }))
        : [];
    for (const item of items) {
      subtasks++;
      if (item.status === 1) completed++;
    }
    if (done) completed++;
    rows.push({
      id: `63b7bebb91c0a54748${hex(i, 6)}`,
      projectId: inbox ? "inbox114478622" : project.id,
      title: `Tick ${i}`,
      content: i % 7 === 0 ? `Details of ${i}` : "",
      desc: "",
      isAllDay: allDay,
      startDate:
        i % 2
          ? allDay
            ? "2024-06-13T22:00:00.000+0000"
            : "2024-06-14T08:00:00.000+0000"
          : null,
      dueDate:
        i % 2
          ? allDay
            ? "2024-06-13T22:00:00.000+0000"
            : "2024-06-14T08:00:00.000+0000"
          : null,
      timeZone: "Europe/Berlin",
      reminders: [],
      repeatFlag:
        i % 12 === 1 ? "RRULE:FREQ=WEEKLY;INTERVAL=1;BYDAY=MO,TH" : "",
      priority: [0, 1, 3, 5][i % 4],
      status: done ? 2 : 0,
      completedTime: done ? "2024-06-02T10:00:00.000+0000" : null,
      sortOrder: i,
      columnId:
        !inbox && project === projectRows[0] ? columns[i % 3].id : undefined,
      tags: i % 5 === 0 ? ["home"] : [],
      kind: items.length ? "CHECKLIST" : "TEXT",
      createdTime: "2024-05-01T08:00:00.000+0000",
      modifiedTime: "2024-05-02T08:00:00.000+0000",
      items,
    });
  }
  return {
    data: { folders: [folder], projects: projectRows, columns, tasks: rows },
    expected: {
      folders: 1,
      lists: projects,
      statuses: columns.length,
      tasks,
      subtasks,
      completed,
      skippedClosed: 0,
      skippedNoList: 0,
    },
  };
}

/**
 * Microsoft To Do lists as Graph returns them ({"value": [...]}, the built-in "Tasks" list first):
 * `tasks` tasks over `lists` lists, steps on every fifth, every eighth completed, due days, weekly
 * repeats and HTML bodies.
 */
export function microsoftTodoLists({ tasks = 300, lists = 3 } = {}) {
  const value = [];
  for (let l = 0; l < lists; l++) {
    value.push({
      "@odata.etag": `W/"m1fdwWoFiE2YS9yegTKoYwAA/ACq${l}=="`,
      displayName: l === 0 ? "Tasks" : `Shopping ${l}`,
      isOwner: true,
      isShared: false,
      wellknownListName: l === 0 ? "defaultList" : "none",
      id: `AAMkADIyAAAAABrJAA${l}=`,
      tasks: [],
    });
  }
  let subtasks = 0;
  let completed = 0;
  for (let i = 0; i < tasks; i++) {
    const done = i % 8 === 7;
    const steps =
      i % 5 === 0
        ? [
            {
              displayName: `Step A of ${i}`,
              createdDateTime: "2024-05-01T08:00:00Z",
              isChecked: true,
              checkedDateTime: "2024-05-02T08:00:00Z",
              id: `s${i}a`,
            },
            {
              displayName: `Step B of ${i}`,
              createdDateTime: "2024-05-01T08:00:00Z",
              isChecked: false,
              id: `s${i}b`,
            },
          ]
        : [];
    subtasks += steps.length;
    completed += steps.filter((s) => s.isChecked).length + (done ? 1 : 0);
    value[i % lists].tasks.push({
      "@odata.etag": `W/"xzyPKP0BiUGgld+lMKXwbQAAgdhk${i}=="`,
      importance: ["normal", "high", "low"][i % 3],
      isReminderOn: false,
      status: done ? "completed" : "notStarted",
      title: `Todo ${i}`,
      createdDateTime: "2024-05-01T08:00:00.0000000Z",
      lastModifiedDateTime: "2024-05-02T08:00:00.0000000Z",
      hasAttachments: false,
      categories: i % 6 === 0 ? ["Blue category"] : [],
      id: `AlMKXwbQAAAJws6wc${hex(i, 6)}=`,
      body:
        i % 4 === 0
          ? {
              content: `<html><body><p>Body of <b>${i}</b></p></body></html>`,
              contentType: "html",
            }
          : { content: "", contentType: "text" },
      ...(i % 3 === 0
        ? {
            dueDateTime: {
              dateTime: "2024-06-20T00:00:00.0000000",
              timeZone: "UTC",
            },
          }
        : {}),
      ...(done
        ? {
            completedDateTime: {
              dateTime: "2024-06-01T00:00:00.0000000",
              timeZone: "UTC",
            },
          }
        : {}),
      ...(i % 10 === 1
        ? {
            recurrence: {
              pattern: {
                type: "weekly",
                interval: 1,
                month: 0,
                dayOfMonth: 0,
                daysOfWeek: ["monday"],
                firstDayOfWeek: "sunday",
                index: "first",
              },
              range: {
                type: "noEnd",
                startDate: "2024-06-03",
                endDate: "0001-01-01",
                recurrenceTimeZone: "UTC",
                numberOfOccurrences: 0,
              },
            },
          }
        : {}),
      checklistItems: steps,
    });
  }
  return {
    data: {
      "@odata.context":
        "https://graph.microsoft.com/v1.0/$metadata#users('ada')/todo/lists",
      value,
    },
    expected: {
      lists: lists - 1,
      tasks,
      subtasks,
      completed,
      skippedNoList: 0,
    },
  };
}
