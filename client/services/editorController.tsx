// The editor controller: which task the task editor shows, or which draft the new-task pane
// holds. The two share the frame's third column, so at most one is open. Views reach it through
// `useEditor`. The address's `task` parameter opens the editor too (shared links, resumed
// locations); closing removes it.

import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useMemo,
  useRef,
  useState,
  type ReactNode,
} from "react";
import { useLocation, useNavigate } from "react-router";
import type { Task } from "../protocol";
import { MORPH_ATTR, morphViewTransition, waitForElement } from ".";

/** Seed for the new-task pane; nothing is created until the user presses Add there. */
export interface DraftInit {
  title?: string;
  images?: File[];
  listId?: string | null;
  statusId?: string | null;
  defaults?: Partial<Task>;
}

export interface OpenEditorOptions {
  /** Animate the task's visible title into the editor's header (default true). */
  morph?: boolean;
}

export interface EditorState {
  taskId: string | null;
  draft: DraftInit | null;
  open(taskId: string, options?: OpenEditorOptions): void;
  openDraft(seed?: DraftInit): void;
  close(): void;
}

/** Views mark a task's visible title with this attribute (value: the task id). */
export const TASK_TITLE_ATTR = "data-task-title";
/** The editor's header title carries `data-morph` with this marker. */
export const editorTitleMarker = (taskId: string): string => `task-title:${taskId}`;

const MORPH_WAIT_MS = 240;
const MORPH_POLL_MS = 16;

const CLOSED: EditorState = {
  taskId: null,
  draft: null,
  open: () => {},
  openDraft: () => {},
  close: () => {},
};

const EditorContext = createContext<EditorState>(CLOSED);

export function useEditor(): EditorState {
  return useContext(EditorContext);
}

function visibleTitle(taskId: string): HTMLElement | null {
  const selector = `[${TASK_TITLE_ATTR}="${CSS.escape(taskId)}"]`;
  for (const element of document.querySelectorAll<HTMLElement>(selector)) {
    if (element.getClientRects().length > 0) return element;
  }
  return null;
}

export function EditorProvider({ children }: { children?: ReactNode }) {
  const [taskId, setTaskId] = useState<string | null>(null);
  const [draft, setDraft] = useState<DraftInit | null>(null);
  const location = useLocation();
  const navigate = useNavigate();
  const locationRef = useRef(location);
  locationRef.current = location;

  const open = useCallback((id: string, options: OpenEditorOptions = {}) => {
    // An optimistic task the service has not created yet cannot be opened.
    if (!id || id.startsWith("temp-")) return;
    const apply = (): void => {
      setDraft(null);
      setTaskId(id);
    };
    const source = options.morph === false ? null : visibleTitle(id);
    if (!source) {
      apply();
      return;
    }
    const marker = editorTitleMarker(id);
    // Timers, never frame callbacks: frames are suspended while the transition waits.
    void morphViewTransition(source, marker, apply, () =>
      waitForElement(`[${MORPH_ATTR}="${CSS.escape(marker)}"]`, MORPH_WAIT_MS, MORPH_POLL_MS),
    );
  }, []);

  const openDraft = useCallback((seed?: DraftInit) => {
    setTaskId(null);
    setDraft(seed ?? {});
  }, []);

  const close = useCallback(() => {
    setTaskId(null);
    setDraft(null);
    const { pathname, search, hash } = locationRef.current;
    const params = new URLSearchParams(search);
    if (!params.has("task")) return;
    params.delete("task");
    const query = params.toString();
    navigate({ pathname, search: query ? `?${query}` : "", hash }, { replace: true });
  }, [navigate]);

  const taskParam = new URLSearchParams(location.search).get("task");
  useEffect(() => {
    if (taskParam) open(taskParam, { morph: false });
  }, [taskParam, open]);

  const value = useMemo(
    () => ({ taskId, draft, open, openDraft, close }),
    [taskId, draft, open, openDraft, close],
  );
  return <EditorContext.Provider value={value}>{children}</EditorContext.Provider>;
}
