// The Board mode of the list page: the list's tasks as cards in columns by status or by list, or
// in one swimlane per list. The service lays the board out; this mode draws it, orders each
// column by the sort, and patches it at once on every move and add.

import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useMemo, useRef } from "react";
import { prefetchTask, qk, queries } from "../../data";
import { useDeferredDelete } from "../../data/optimistic";
import { useEditor } from "../../services/editorController";
import type { Status } from "../../protocol";
import { listNames } from "../../viewKit/model/listTree";
import type { BoardModeProps } from "../../viewKit/modes/modeProps";
import { RowActionsProvider, type RowActions } from "../../viewKit/rows/rowActions";
import { BoardEmpty, BoardSkeleton } from "./BoardStates";
import { ColumnsBoard } from "./ColumnsBoard";
import { cardsShowList, type BoardShape } from "./model/boardShape";
import { SwimlaneBoard } from "./SwimlaneBoard";
import "./board.css";

const NO_STATUSES: Status[] = [];

/** The statuses of the board: the owner's for a list shared with the user, else the user's own. */
function useBoardStatuses(listId: string, ownersStatuses: boolean): readonly Status[] {
  const own = useQuery({ ...queries.statuses(), enabled: !ownersStatuses }).data;
  const owner = useQuery(queries.listStatuses(ownersStatuses ? listId : null)).data;
  return (ownersStatuses ? owner : own) ?? NO_STATUSES;
}

/** What a card's menu and title ask of the board: one stable object for every card. */
function useCardActions(): RowActions {
  const client = useQueryClient();
  const editor = useEditor();
  const deleteLater = useDeferredDelete();
  const latest = useRef({ editor, deleteLater });
  latest.current = { editor, deleteLater };
  return useMemo<RowActions>(() => {
    const openTask = (taskId: string, morph = true): void => {
      if (taskId.startsWith("temp-")) return;
      latest.current.editor.open(taskId, { morph });
    };
    return {
      openTask,
      prefetch: (taskId) => prefetchTask(taskId, client),
      deleteTask: (taskId) => {
        const { editor: current, deleteLater: remove } = latest.current;
        if (current.taskId === taskId) current.close();
        void remove([taskId]);
      },
      // Cards have no subtask box: the editor's subtasks take the new one.
      openSubtaskBox: (taskId) => openTask(taskId),
      toggleExpanded: () => {},
      closeSubtaskBox: () => {},
    };
  }, [client]);
}

export default function BoardMode({
  listId,
  scope,
  groupBy,
  density,
  sort,
  lists,
  isFolder,
  shared,
}: BoardModeProps) {
  const editor = useEditor();
  const actions = useCardActions();
  const statuses = useBoardStatuses(listId, scope === "list" && shared);
  const boardQuery = useQuery(queries.board(scope, listId, groupBy));
  const board = boardQuery.data;
  const boardKey = qk.board(scope, listId, groupBy);

  const shape = useMemo<BoardShape>(
    () => ({ groupBy, scope, listId, isFolder }),
    [groupBy, scope, listId, isFolder],
  );
  const names = useMemo(() => (cardsShowList(shape) ? listNames(lists) : null), [shape, lists]);
  const compact = density === "compact";
  const lanes = groupBy === "status_swimlane" ? board?.swimlanes : undefined;

  let body;
  if (!board) {
    body = <BoardSkeleton />;
  } else if (lanes && lanes.length > 0) {
    body = (
      <SwimlaneBoard
        board={board}
        lanes={lanes}
        statuses={statuses}
        listNames={names}
        sort={sort}
        compact={compact}
        activeTaskId={editor.taskId}
      />
    );
  } else {
    body = (
      <>
        {board.tasks.length === 0 && groupBy !== "status_swimlane" && <BoardEmpty scope={scope} />}
        <ColumnsBoard
          board={board}
          boardKey={boardKey}
          shape={shape}
          statuses={statuses}
          listNames={names}
          sort={sort}
          compact={compact}
          activeTaskId={editor.taskId}
        />
      </>
    );
  }

  return (
    <RowActionsProvider value={actions}>
      <div className="bd-mode" data-group={groupBy} data-density={density}>
        {body}
      </div>
    </RowActionsProvider>
  );
}
