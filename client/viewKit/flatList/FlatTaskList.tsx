// The flat task list of the smart filters and the dashboard's task sections: one row per task,
// drawn only where in sight, with expandable subtasks. Tasks pending an undoable delete are left
// out. With a reorder action the rows can be dragged into a new order; with the draggable flag
// they lift for the caller's own drop targets.

import {
  DndContext,
  DragOverlay,
  KeyboardSensor,
  TouchSensor,
  closestCenter,
  useSensor,
  useSensors,
  type DragEndEvent,
  type DragStartEvent,
} from "@dnd-kit/core";
import {
  SortableContext,
  sortableKeyboardCoordinates,
  verticalListSortingStrategy,
} from "@dnd-kit/sortable";
import { useQuery } from "@tanstack/react-query";
import { useCallback, useMemo, useRef, useState, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { prefetchTask, queries } from "../../data";
import {
  prunePendingDelete,
  useDeferredDelete,
  usePendingDeleteVersion,
} from "../../data/optimistic";
import { useEditor } from "../../services/editorController";
import { useIsMobile } from "../../services/useIsMobile";
import type { Task, Workspace } from "../../protocol";
import { makeWorkspaceTagger } from "../../tasks";
import { listNames } from "../model/listTree";
import { RowActionsProvider, type RowActions } from "../rows/rowActions";
import { moveId } from "./order";
import {
  DraggableItem,
  FlatTaskDragPreview,
  SortableItem,
  verticalOnly,
  type ItemRowProps,
} from "./dragRows";
import { MousePointerSensor } from "./dragSensors";
import { FlatSubtasks } from "./FlatSubtasks";
import { FlatTaskRow } from "./FlatTaskRow";
import { listBadgeFor, spansSeveralLists } from "./rowLabels";
import { useMainAreaVirtualizer } from "../useMainAreaVirtualizer";
import "./flatList.css";

export interface FlatTaskListProps {
  tasks: readonly Task[];
  /** Shown when there are no tasks ("Nothing here." when absent). */
  emptyText?: ReactNode;
  /** Each row gets a grip that lifts it for the caller's drop targets (the dashboard). */
  draggable?: boolean;
  /** Leave the due badge out of the rows (Today). */
  hideDue?: boolean;
  /** Rows can be dragged into a new order; called with the full new id order. */
  onReorder?: (ids: string[]) => void;
  /** Accessible name of the list. */
  label?: string;
}

type Variant = "plain" | "sortable" | "draggable";

/** Expanded rows: task id → how often its add field was asked to take focus. */
type Expanded = ReadonlyMap<string, number>;

/** A first guess of an item's height, corrected once it is measured. */
function estimateHeight(task: Task | undefined, expanded: Expanded): number {
  if (!task) return 48;
  const meta =
    task.priority > 0 ||
    task.contextTags.length > 0 ||
    !!task.effort ||
    !!task.recurrence ||
    !!task.dueAt ||
    (task.subtaskCount ?? 0) > 0;
  const open = expanded.has(task.id) ? 40 + 32 * Math.max(2, task.subtaskCount ?? 0) : 0;
  return 42 + (meta ? 20 : 0) + open;
}

interface RowsProps {
  tasks: readonly Task[];
  variant: Variant;
  expanded: Expanded;
  rowProps: (task: Task) => ItemRowProps;
  narrow: boolean;
  label?: string;
}

function Rows({ tasks, variant, expanded, rowProps, narrow, label }: RowsProps) {
  const keys = useMemo(() => tasks.map((task) => task.id), [tasks]);
  const latest = useRef({ tasks, expanded });
  latest.current = { tasks, expanded };
  const estimate = useCallback(
    (index: number) => estimateHeight(latest.current.tasks[index], latest.current.expanded),
    [],
  );
  const { listRef, virtualizer, margin } = useMainAreaVirtualizer(keys, estimate);

  return (
    <div
      ref={listRef}
      className="fl-list"
      role="list"
      aria-label={label}
      style={{ height: virtualizer.getTotalSize() }}
    >
      {virtualizer.getVirtualItems().map((item) => {
        const task = tasks[item.index];
        if (!task) return null;
        const focusKey = expanded.get(task.id);
        const row = rowProps(task);
        const subtasks =
          focusKey === undefined ? null : (
            <FlatSubtasks parentId={task.id} narrow={narrow} focusKey={focusKey} />
          );
        return (
          <div
            key={item.key}
            role="listitem"
            data-index={item.index}
            ref={virtualizer.measureElement}
            className="fl-item"
            style={{ transform: `translateY(${item.start - margin}px)` }}
          >
            {variant === "sortable" ? (
              <SortableItem row={row}>{subtasks}</SortableItem>
            ) : variant === "draggable" ? (
              <DraggableItem row={row}>{subtasks}</DraggableItem>
            ) : (
              <>
                <FlatTaskRow {...row} grip={null} />
                {subtasks}
              </>
            )}
          </div>
        );
      })}
    </div>
  );
}

interface ReorderScopeProps {
  tasks: readonly Task[];
  hideDue: boolean;
  onReorder: (ids: string[]) => void;
  children: ReactNode;
}

/** The list's own drag context: pick a row up by its grip, drop it on another row. */
function ReorderScope({ tasks, hideDue, onReorder, children }: ReorderScopeProps) {
  const ids = useMemo(() => tasks.map((task) => task.id), [tasks]);
  const [dragged, setDragged] = useState<Task | null>(null);
  const sensors = useSensors(
    useSensor(MousePointerSensor, { activationConstraint: { distance: 6 } }),
    useSensor(TouchSensor, { activationConstraint: { delay: 180, tolerance: 8 } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );

  const onDragStart = ({ active }: DragStartEvent): void => {
    setDragged(tasks.find((task) => task.id === String(active.id)) ?? null);
  };
  const onDragEnd = ({ active, over }: DragEndEvent): void => {
    setDragged(null);
    if (!over || over.id === active.id) return;
    const next = moveId(ids, String(active.id), String(over.id));
    if (next.every((id, index) => id === ids[index])) return;
    onReorder(next);
  };

  return (
    <DndContext
      sensors={sensors}
      collisionDetection={closestCenter}
      modifiers={[verticalOnly]}
      onDragStart={onDragStart}
      onDragEnd={onDragEnd}
      onDragCancel={() => setDragged(null)}
    >
      <SortableContext items={ids} strategy={verticalListSortingStrategy}>
        {children}
      </SortableContext>
      {createPortal(
        <DragOverlay className="fl-overlay">
          {dragged ? <FlatTaskDragPreview task={dragged} hideDue={hideDue} /> : null}
        </DragOverlay>,
        document.body,
      )}
    </DndContext>
  );
}

const NO_WORKSPACES: Workspace[] = [];

export function FlatTaskList({
  tasks,
  emptyText,
  draggable = false,
  hideDue = false,
  onReorder,
  label,
}: FlatTaskListProps) {
  const narrow = useIsMobile();
  const editor = useEditor();
  const deleteLater = useDeferredDelete();
  const version = usePendingDeleteVersion();
  // The pending-delete version changes what the prune leaves out.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const shown = useMemo(() => prunePendingDelete(tasks), [tasks, version]);

  const lists = useQuery(queries.lists()).data;
  const workspaces = useQuery(queries.workspaces()).data ?? NO_WORKSPACES;
  const names = useMemo(() => listNames(lists), [lists]);
  const showLists = useMemo(() => spansSeveralLists(shown), [shown]);
  const tagger = useMemo(
    () =>
      makeWorkspaceTagger(
        lists,
        workspaces,
        shown.map((task) => task.listId),
      ),
    [lists, workspaces, shown],
  );

  const [expanded, setExpanded] = useState<Expanded>(() => new Map());
  const latest = useRef({ editor, deleteLater });
  latest.current = { editor, deleteLater };
  const actions = useMemo<RowActions>(
    () => ({
      toggleExpanded: (taskId) =>
        setExpanded((now) => {
          const next = new Map(now);
          if (next.has(taskId)) next.delete(taskId);
          else next.set(taskId, 0);
          return next;
        }),
      openSubtaskBox: (taskId) =>
        setExpanded((now) => new Map(now).set(taskId, (now.get(taskId) ?? 0) + 1)),
      closeSubtaskBox: () => {},
      openTask: (taskId, morph = true) => latest.current.editor.open(taskId, { morph }),
      prefetch: (taskId) => prefetchTask(taskId),
      deleteTask: (taskId) => {
        const { editor: current, deleteLater: remove } = latest.current;
        if (current.taskId === taskId) current.close();
        void remove([taskId]);
      },
    }),
    [],
  );

  const activeId = editor.taskId;
  const rowProps = useCallback(
    (task: Task): ItemRowProps => ({
      task,
      expanded: expanded.has(task.id),
      listName: listBadgeFor(task, showLists, names),
      workspace: tagger?.(task.listId) ?? null,
      hideDue,
      active: task.id === activeId,
      narrow,
    }),
    [expanded, showLists, names, tagger, hideDue, activeId, narrow],
  );

  if (shown.length === 0) {
    return <div className="fl-empty">{emptyText ?? "Nothing here."}</div>;
  }

  const variant: Variant = onReorder ? "sortable" : draggable ? "draggable" : "plain";
  const rows = (
    <Rows
      tasks={shown}
      variant={variant}
      expanded={expanded}
      rowProps={rowProps}
      narrow={narrow}
      label={label}
    />
  );
  return (
    <RowActionsProvider value={actions}>
      {onReorder ? (
        <ReorderScope tasks={shown} hideDue={hideDue} onReorder={onReorder}>
          {rows}
        </ReorderScope>
      ) : (
        rows
      )}
    </RowActionsProvider>
  );
}
