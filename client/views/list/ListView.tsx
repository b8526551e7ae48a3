// The List mode of the list page: the project banner, the quick-add box, the toolbar, and the
// nested task tree (grouped into sections when asked), drawn only where it is in sight.

import { keepPreviousData, useQuery } from "@tanstack/react-query";
import { useCallback, useMemo, useRef, useState } from "react";
import { prefetchTask, queries } from "../../data";
import {
  prunePendingDelete,
  useDeferredDelete,
  usePendingDeleteVersion,
} from "../../data/optimistic";
import { useEditor } from "../../services/editorController";
import { useIsMobile } from "../../services/useIsMobile";
import type { Status, TaskNode, TaskScope, ViewFieldKey } from "../../protocol";
import { useSortedTree, useToday, type StatusScope } from "../../tasks";
import { ProjectBanner } from "./banner/ProjectBanner";
import { EmptyState } from "./EmptyState";
import { FIELD_LABELS, FIELD_WIDTHS, visibleColumns } from "./model/fieldColumns";
import { listNames, workspaceOfList } from "../../viewKit/model/listTree";
import { effectiveGrouping, groupRoots } from "./model/sections";
import { StableTasks } from "../../viewKit/model/stableTasks";
import { visibleRows } from "./model/visibleRows";
import { ListQuickAdd } from "./quickadd/ListQuickAdd";
import { useAddTargets } from "./quickadd/useAddTargets";
import { RowActionsProvider, type RowActions } from "../../viewKit/rows/rowActions";
import { useListPage } from "./state/listPageModel";
import { TaskTree } from "./TaskTree";
import { ListToolbar } from "./toolbar/ListToolbar";

const NO_TASKS: TaskNode[] = [];
const NO_STATUSES: Status[] = [];
const PLACEHOLDER_ROWS = 6;

export interface ListViewProps {
  listId: string;
  scope: TaskScope;
  onScopeChange: (scope: TaskScope) => void;
}

/** The statuses of the view: the owner's for a list shared with the user, else the user's own. */
function useViewStatuses(listId: string, ownersStatuses: boolean): readonly Status[] {
  const own = useQuery({ ...queries.statuses(), enabled: !ownersStatuses }).data;
  const owner = useQuery(queries.listStatuses(ownersStatuses ? listId : null)).data;
  return (ownersStatuses ? owner : own) ?? NO_STATUSES;
}

/** A value kept identical while its content (compared as JSON) is unchanged. */
function useSameValue<T>(value: T): T {
  const kept = useRef(value);
  const text = JSON.stringify(value);
  const keptText = useRef(text);
  if (keptText.current !== text) {
    keptText.current = text;
    kept.current = value;
  }
  return kept.current;
}

/** Every task of a forest by id, at any depth. */
function indexForest(forest: readonly TaskNode[]): Map<string, TaskNode> {
  const index = new Map<string, TaskNode>();
  const walk = (nodes: readonly TaskNode[]): void => {
    for (const node of nodes) {
      index.set(node.id, node);
      if (node.children.length > 0) walk(node.children);
    }
  };
  walk(forest);
  return index;
}

function ColumnHeader({ columns }: { columns: readonly ViewFieldKey[] }) {
  return (
    <div className="lv-columns" aria-hidden="true">
      <span className="lv-columns__task">Task</span>
      {columns.map((key) => (
        <span key={key} className="lv-columns__field" style={{ width: FIELD_WIDTHS[key] }}>
          {FIELD_LABELS[key]}
        </span>
      ))}
      <span className="lv-columns__menu" />
    </div>
  );
}

function Placeholders() {
  return (
    <div className="lv-placeholders" aria-busy="true" aria-label="Loading tasks">
      {Array.from({ length: PLACEHOLDER_ROWS }, (_, index) => (
        <div key={index} className="lv-placeholder">
          <span className="lv-placeholder__check" />
          <span
            className="lv-placeholder__line"
            style={{ width: `${62 - ((index * 17) % 30)}%` }}
          />
        </div>
      ))}
    </div>
  );
}

export function ListView({ listId, scope }: ListViewProps) {
  const page = useListPage();
  const { list, lists, settings, isFolder } = page;
  const narrow = useIsMobile();
  const editor = useEditor();
  const deleteLater = useDeferredDelete();
  const today = useToday();

  const statuses = useViewStatuses(listId, scope === "list" && !!list?.sharedBy);
  const labels = useQuery(queries.labels()).data;
  const workspaces = useQuery(queries.workspaces()).data;
  const treeQuery = useQuery({
    ...queries.taskTree(listId, scope, settings.completed, settings.hidden),
    placeholderData: keepPreviousData,
  });
  const pendingDeletes = usePendingDeleteVersion();
  const sorted = useSortedTree(treeQuery.data ?? NO_TASKS, settings.sort, {
    pendingDeleteVersion: pendingDeletes,
    prune: prunePendingDelete,
  });

  const picks = useAddTargets(list, statuses);
  const [collapsed, setCollapsed] = useState<ReadonlySet<string>>(() => new Set());
  const [subtaskBoxFor, setSubtaskBoxFor] = useState<string | null>(null);

  const grouping = effectiveGrouping(settings.groupBy, narrow, settings.fields.status);
  const statusScope: StatusScope = useMemo(
    () => (scope === "list" && !isFolder ? { kind: "list", listId } : { kind: "unified" }),
    [scope, isFolder, listId],
  );
  const sections = useMemo(
    () => groupRoots({ roots: sorted, groupBy: grouping, statuses, statusScope, now: new Date() }),
    // The day matters to the date sections.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [sorted, grouping, statuses, statusScope, today],
  );

  const names = useMemo(() => listNames(lists), [lists]);
  // Rows show each task as the data has it now, even while a sort of newer data catches up, so a
  // confirmed change never flashes back.
  const fresh = useMemo(() => indexForest(treeQuery.data ?? NO_TASKS), [treeQuery.data]);
  const stable = useMemo(() => new StableTasks<TaskNode>(), []);
  const rows = useMemo(() => {
    stable.begin();
    return visibleRows({
      roots: sorted,
      sections,
      collapsed,
      subtaskBoxFor,
      badges: scope === "nested" ? { viewedListId: listId, names } : null,
      current: (node) => {
        const now = fresh.get(node.id);
        return now ? stable.get(now) : null;
      },
    });
  }, [stable, fresh, sorted, sections, collapsed, subtaskBoxFor, scope, listId, names]);

  const workspace = useMemo(
    () => workspaceOfList(lists, listId, workspaces),
    [lists, listId, workspaces],
  );
  const columns = useSameValue(
    visibleColumns({
      fields: settings.fields,
      fieldOrder: settings.fieldOrder,
      grouping,
      scope,
      workspaceMembers: workspace?.memberCount ?? 0,
    }),
  );
  const statusById = useMemo(() => new Map(statuses.map((s) => [s.id, s])), [statuses]);

  // One stable object for every row; it reads the latest state when called.
  const latest = useRef({ editor, deleteLater, collapsed });
  latest.current = { editor, deleteLater, collapsed };
  const openSubtaskBox = useCallback((taskId: string) => {
    setCollapsed((now) => {
      if (!now.has(taskId)) return now;
      const next = new Set(now);
      next.delete(taskId);
      return next;
    });
    setSubtaskBoxFor(taskId);
  }, []);
  const rowActions = useMemo<RowActions>(
    () => ({
      toggleExpanded: (taskId) =>
        setCollapsed((now) => {
          const next = new Set(now);
          if (next.has(taskId)) next.delete(taskId);
          else next.add(taskId);
          return next;
        }),
      openSubtaskBox,
      closeSubtaskBox: () => setSubtaskBoxFor(null),
      openTask: (taskId, morph = true) => latest.current.editor.open(taskId, { morph }),
      prefetch: (taskId) => prefetchTask(taskId),
      deleteTask: (taskId) => {
        const { editor: current, deleteLater: remove } = latest.current;
        if (current.taskId === taskId) current.close();
        void remove([taskId]);
      },
    }),
    [openSubtaskBox],
  );

  const loading = treeQuery.data === undefined;
  const empty = !loading && sorted.length === 0;
  const showQuickAdd = !narrow && !!list && !!lists;

  return (
    <RowActionsProvider value={rowActions}>
      <div className="lv-list" data-grouping={grouping}>
        {list?.isProject && !isFolder && <ProjectBanner list={list} />}
        {showQuickAdd && lists && (
          <ListQuickAdd
            listId={listId}
            lists={lists}
            labels={labels}
            picks={picks}
            narrow={narrow}
          />
        )}
        <ListToolbar narrow={narrow} />
        {loading ? (
          <Placeholders />
        ) : empty ? (
          <EmptyState
            filtered={settings.completed || settings.hidden}
            picks={picks}
            narrow={narrow}
          />
        ) : (
          <>
            <ColumnHeader columns={columns} />
            <TaskTree
              rows={rows}
              columns={columns}
              statuses={statusById}
              activeTaskId={editor.taskId}
              narrow={narrow}
            />
          </>
        )}
      </div>
    </RowActionsProvider>
  );
}
