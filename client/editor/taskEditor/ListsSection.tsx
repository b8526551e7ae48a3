// The lists a task is posted in: chips under the title (the home list first, emphasised), and the
// Lists section with each list's own status, a menu per list, and adding another list (at most
// five in all). Every change shows at once (data/taskDetails).

import { useQuery } from "@tanstack/react-query";
import { Home, List, MoreHorizontal, Plus, Trash2, Pencil, X, Layers } from "lucide-react";
import { useRef, useState } from "react";
import { Link } from "react-router";
import { queries } from "../../data";
import { useTaskDetailWrites } from "../../data/taskDetails";
import { MAX_TASK_LISTS, type TaskListMembership, type TaskNode } from "../../protocol";
import { Icon, IconButton, Menu, Tooltip, cx } from "../../ui";
import { findList } from "../../viewKit/model/listTree";
import { writableLists } from "../../viewKit/model/writableLists";
import { useAllStatuses, useBoardStatuses } from "../useBoardStatuses";
import { statusChoices } from "./editorModel";
import { Section } from "./Section";

const NO_MEMBERSHIPS: TaskListMembership[] = [];
export const NO_LISTS_YET = "Not in any list yet \u2014 add one below.";
export const listLimitText = (limit: number) =>
  `In ${limit} lists \u2014 the most a task can belong to.`;

const listPath = (listId: string) => `/lists/${encodeURIComponent(listId)}`;

function useMemberships(taskId: string): TaskListMembership[] {
  return useQuery(queries.taskLists(taskId)).data ?? NO_MEMBERSHIPS;
}

export function MembershipChips({ task }: { task: TaskNode }) {
  const memberships = useMemberships(task.id);
  const writes = useTaskDetailWrites();
  if (memberships.length === 0) return null;
  const ordered = [...memberships].sort((a, b) => Number(b.isPrimary) - Number(a.isPrimary));
  return (
    <ul className="te-chips" aria-label="Lists">
      {ordered.map((m) => (
        <li key={m.listId} className={cx("te-list-chip", m.isPrimary && "te-list-chip--home")}>
          <Tooltip
            content={m.isPrimary ? `Home list \u00b7 open ${m.listName}` : `Open ${m.listName}`}
          >
            <Link className="te-list-chip__name" to={listPath(m.listId)}>
              {m.isPrimary && <Icon icon={Home} size={12} />}
              {m.listName}
            </Link>
          </Tooltip>
          <button
            type="button"
            className="te-list-chip__remove"
            aria-label={`Remove from ${m.listName}`}
            onClick={() =>
              void writes.changeLists(
                task.id,
                { kind: "remove", listId: m.listId },
                `Couldn't remove from ${m.listName}.`,
              )
            }
          >
            <Icon icon={X} size={12} />
          </button>
        </li>
      ))}
    </ul>
  );
}

function MembershipRow({ taskId, membership }: { taskId: string; membership: TaskListMembership }) {
  const tree = useQuery(queries.lists()).data;
  const list = findList(tree, membership.listId);
  const board = useBoardStatuses(membership.listId, !!list?.sharedBy);
  const all = useAllStatuses();
  const writes = useTaskDetailWrites();
  const select = useRef<HTMLSelectElement>(null);
  const name = membership.listName;

  const editStatus = () => {
    const el = select.current;
    if (!el) return;
    el.focus();
    try {
      el.showPicker?.();
    } catch {
      // Not every platform opens a selection box on request.
    }
  };

  return (
    <li className="te-membership">
      <Link className="te-membership__name" to={listPath(membership.listId)}>
        <Icon icon={membership.isPrimary ? Home : List} size={14} />
        {name}
      </Link>
      <select
        ref={select}
        className="te-control"
        aria-label={`Status in ${name}`}
        value={membership.statusId ?? ""}
        onChange={(e) =>
          void writes.changeLists(taskId, {
            kind: "status",
            listId: membership.listId,
            statusId: e.target.value || null,
          })
        }
      >
        {statusChoices(board, membership.statusId, all).map((c) => (
          <option key={c.value} value={c.value}>
            {c.label}
          </option>
        ))}
      </select>
      <Menu
        label={`Options for ${name}`}
        items={[
          { label: "Edit status", icon: Pencil, onSelect: editStatus },
          {
            label: "Remove from list",
            icon: Trash2,
            danger: true,
            onSelect: () =>
              void writes.changeLists(taskId, { kind: "remove", listId: membership.listId }),
          },
        ]}
        trigger={(props) => (
          <IconButton {...props} label={`Options for ${name}`} icon={MoreHorizontal} size="sm" />
        )}
      />
    </li>
  );
}

export function ListsSection({ task }: { task: TaskNode }) {
  const memberships = useMemberships(task.id);
  const tree = useQuery(queries.lists()).data;
  const writes = useTaskDetailWrites();
  const [adding, setAdding] = useState(false);
  const leave = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const offered = writableLists(tree).filter((l) => !memberships.some((m) => m.listId === l.id));
  const full = memberships.length >= MAX_TASK_LISTS;

  const add = (listId: string) => {
    clearTimeout(leave.current);
    setAdding(false);
    const name = offered.find((l) => l.id === listId)?.name;
    void writes.changeLists(task.id, { kind: "add", listId, listName: name });
  };

  return (
    <Section title="Lists" icon={Layers} count={memberships.length}>
      {memberships.length === 0 ? (
        <p className="te-empty">{NO_LISTS_YET}</p>
      ) : (
        <ul className="te-memberships">
          {memberships.map((m) => (
            <MembershipRow key={m.listId} taskId={task.id} membership={m} />
          ))}
        </ul>
      )}
      {full ? (
        <p className="te-empty">{listLimitText(MAX_TASK_LISTS)}</p>
      ) : (
        offered.length > 0 &&
        (adding ? (
          <select
            className="te-control"
            aria-label="Add to another list…"
            autoFocus
            value=""
            onChange={(e) => e.target.value && add(e.target.value)}
            onBlur={() => {
              leave.current = setTimeout(() => setAdding(false), 150);
            }}
          >
            <option value="">Add to another list…</option>
            {offered.map((l) => (
              <option key={l.id} value={l.id}>
                {l.name}
              </option>
            ))}
          </select>
        ) : (
          <Tooltip content="Add to another list">
            <IconButton
              label="Add this task to another list"
              tooltip={false}
              icon={Plus}
              size="sm"
              onClick={() => setAdding(true)}
            />
          </Tooltip>
        ))
      )}
    </Section>
  );
}
